// TISS 3.03.02, message side: the classes of 3.03.00 (TUnitV3_03) under this unit's names, each
// deriving from its 3.03.01 namesake.
#pragma once

#include "tiss/binding/v3_03_01/v3_03_01.h"
#include "tiss/binding/v3_03_02/monitoramento.h"

namespace vexo::tiss {

namespace v3_03_02 {
struct TUnitTraits {
  static constexpr TFixedText kUnit{"v3_03_02"};
  static constexpr const char* kVersao = "3.03.02";
  static constexpr const char* kRootName = "TArquivoTissV3_03_02";
  using Anterior = v3_03_01::TUnit;
  static constexpr const xml::TXmlBindingClass* kMonitoramento = v3_03_02::kMonitoramento.Class(kSlotMonitoramento);
  static constexpr const xml::TXmlBindingClass* kMonitoramentoQualidade =
      v3_03_02::kMonitoramento.Class(kSlotMonitoramentoQualidade);
};
}  // namespace v3_03_02

extern template struct TUnitV3_03<v3_03_02::TUnitTraits>;

namespace v3_03_02 {
using TUnit = TUnitV3_03<TUnitTraits>;
inline constexpr const TArquivoTissClass& kTArquivoTissV3_03_02 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_03_02

}  // namespace vexo::tiss
