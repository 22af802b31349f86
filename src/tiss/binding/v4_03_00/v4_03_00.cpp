// TISS 4.03.00: the classes of 4.00.00 under this unit's names, the fees form's hospitalisation data of
// this version, and their registration.
#include "tiss/binding/v4_03_00/v4_03_00.h"

#include "tiss/binding/shapes/componentes.h"

namespace vexo::tiss {

namespace v4_03_00 {

namespace {

using namespace xml::content;

constexpr TDadosInternacaoHonorariosNames kDadosInternacaoHonorariosNames{
    .DataInicioFaturamento = "ans:dataInicioFaturamento",
    .DataFimFaturamento = "ans:dataFimFaturamento",
    .CaraterAtendimento = "ans:caraterAtendimento",
};
constexpr xml::TContentEntry kTDadosInternacaoHonorariosContent[] = {
    Simple("ans:dataInicioFaturamento"),
    Simple("ans:dataFimFaturamento"),
    Simple("ans:caraterAtendimento"),
};

}  // namespace

constinit const xml::TXmlBindingClass kTDadosInternacaoHonorarios{
    "v4_03_00.TDadosInternacaoHonorarios", &xml::kTXmlBinding,
    &MakeShape<TDadosInternacaoHonorariosShape, kDadosInternacaoHonorariosNames>, kTDadosInternacaoHonorariosContent};

}  // namespace v4_03_00

template struct TUnitV4_00<v4_03_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v4_03_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
