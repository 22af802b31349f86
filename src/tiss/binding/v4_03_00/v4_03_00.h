// TISS 4.03.00, message side: the classes of 4.00.00 (TUnitV4_00) under this unit's names, each derived
// class deriving from its 4.02.00 namesake, and one class of its own: the fees form's hospitalisation
// data, which gained the character of attendance ("caraterAtendimento"). Everything else reads as in
// 4.02.00.
#pragma once

#include "tiss/binding/v4_02_00/v4_02_00.h"

namespace vexo::tiss {

namespace v4_03_00 {

// "dadosInternacao" of the fees form; up to 4.02.00 bound by the 3.01.00 class, which answers the
// character of attendance with an absent handle.
extern const xml::TXmlBindingClass kTDadosInternacaoHonorarios;

struct TUnitTraits {
  static constexpr TFixedText kUnit{"v4_03_00"};
  static constexpr const char* kVersao = "4.03.00";
  static constexpr const char* kRootName = "TArquivoTissV4_03_00";
  using Anterior = v4_02_00::TUnit;
  static constexpr bool kOwnDadosInternacaoHonorarios = true;
  static constexpr const xml::TXmlBindingClass* kDadosInternacaoHonorarios = &v4_03_00::kTDadosInternacaoHonorarios;
};
}  // namespace v4_03_00

extern template struct TUnitV4_00<v4_03_00::TUnitTraits>;

namespace v4_03_00 {
using TUnit = TUnitV4_00<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV4_03_00 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v4_03_00

}  // namespace vexo::tiss
