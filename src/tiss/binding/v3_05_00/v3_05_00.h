// TISS 3.05.00, message side: the classes of 3.04.00 (TUnitV3_04) under this unit's names, each derived
// class deriving from its 3.04.01 namesake.
#pragma once

#include "tiss/binding/v3_04_01/v3_04_01.h"

namespace vexo::tiss {

namespace v3_05_00 {
struct TUnitTraits {
  static constexpr TFixedText kUnit{"v3_05_00"};
  static constexpr const char* kVersao = "3.05.00";
  static constexpr const char* kRootName = "TArquivoTissV3_05_00";
  using Anterior = v3_04_01::TUnit;
};
}  // namespace v3_05_00

extern template struct TUnitV3_04<v3_05_00::TUnitTraits>;

namespace v3_05_00 {
using TUnit = TUnitV3_04<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV3_05_00 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_05_00

}  // namespace vexo::tiss
