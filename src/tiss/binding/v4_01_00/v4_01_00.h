// TISS 4.01.00, message side: the classes of 4.00.00 (TUnitV4_00) under this unit's names, each derived
// class deriving from its 4.00.01 namesake.
#pragma once

#include "tiss/binding/v4_00_01/v4_00_01.h"

namespace vexo::tiss {

namespace v4_01_00 {
struct TUnitTraits {
  static constexpr TFixedText kUnit{"v4_01_00"};
  static constexpr const char* kVersao = "4.01.00";
  static constexpr const char* kRootName = "TArquivoTissV4_01_00";
  using Anterior = v4_00_01::TUnit;
  static constexpr bool kOwnDadosInternacaoHonorarios = false;
  static constexpr const xml::TXmlBindingClass* kDadosInternacaoHonorarios = nullptr;
};
}  // namespace v4_01_00

extern template struct TUnitV4_00<v4_01_00::TUnitTraits>;

namespace v4_01_00 {
using TUnit = TUnitV4_00<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV4_01_00 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v4_01_00

}  // namespace vexo::tiss
