// TISS 3.03.03, message side: the classes of 3.03.00 (TUnitV3_03) under this unit's names, each
// deriving from its 3.03.02 namesake.
#pragma once

#include "tiss/binding/v3_03_02/v3_03_02.h"
#include "tiss/binding/v3_03_03/monitoramento.h"

namespace vexo::tiss {

namespace v3_03_03 {
struct TUnitTraits {
  static constexpr TFixedText kUnit{"v3_03_03"};
  static constexpr const char* kVersao = "3.03.03";
  static constexpr const char* kRootName = "TArquivoTissV3_03_03";
  using Anterior = v3_03_02::TUnit;
  static constexpr const xml::TXmlBindingClass* kMonitoramento = v3_03_03::kMonitoramento.Class(kSlotMonitoramento);
  static constexpr const xml::TXmlBindingClass* kMonitoramentoQualidade =
      v3_03_03::kMonitoramento.Class(kSlotMonitoramentoQualidade);
};
}  // namespace v3_03_03

extern template struct TUnitV3_03<v3_03_03::TUnitTraits>;

namespace v3_03_03 {
using TUnit = TUnitV3_03<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV3_03_03 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_03_03

}  // namespace vexo::tiss
