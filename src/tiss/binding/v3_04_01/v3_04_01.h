// TISS 3.04.01, message side: the classes of 3.04.00 (TUnitV3_04) under this unit's names, each derived
// class deriving from its 3.04.00 namesake.
#pragma once

#include "tiss/binding/v3_04_00/v3_04_00.h"

namespace vexo::tiss {

namespace v3_04_01 {
struct TUnitTraits {
  static constexpr TFixedText kUnit{"v3_04_01"};
  static constexpr const char* kVersao = "3.04.01";
  static constexpr const char* kRootName = "TArquivoTissV3_04_01";
  using Anterior = v3_04_00::TUnit;
};
}  // namespace v3_04_01

extern template struct TUnitV3_04<v3_04_01::TUnitTraits>;

namespace v3_04_01 {
using TUnit = TUnitV3_04<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV3_04_01 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_04_01

}  // namespace vexo::tiss
