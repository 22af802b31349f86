// A shape serves any version that names its elements: a class on the same shape with other names
// reads the renamed element, and a block can come from an element instead of an adapter.
#include <gtest/gtest.h>

#include "binding_fixtures.h"
#include "tiss/binding/shapes/guias.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/v3_00_00/v3_00_00.h"
#include "tiss/binding/v3_00_01/v3_00_01.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;
using namespace xml::content;

// A later version's guide lists: the fees list renamed, the rest as in 3.00.00.
constexpr TGuiasTissNames kGuiasRenomeadasNames{
    .GuiasConsulta = "ans:guiaConsulta",
    .GuiasSpSadt = "ans:guiaSP-SADT",
    .GuiasResumoInternacao = "ans:guiaResumoInternacao",
    .GuiasHonorarios = "ans:guiaHonorarios",
    .GuiasOdonto = "ans:guiaOdonto",
};
// Content model of the renamed class. Choice() and End() bracket the two lists as alternatives.
// Both lists are built with the 3.00.01 form classes, and the fees list is under the later name
// ans:guiaHonorarios. The 3.00.00 name guiaHonorarioIndividual has no entry here.
constexpr xml::TContentEntry kGuiasRenomeadasContent[] = {
    Choice(),
    ComplexList("ans:guiaConsulta", &v3_00_01::kTGuiaConsulta),
    ComplexList("ans:guiaHonorarios", &v3_00_01::kTGuiaHonorarios),
    End(),
};
// The class is named t.TGuiasTiss and derives from the 3.00.01 guide-lists class. It is built by
// the guide-lists shape over the renamed names table and carries the content model above. The test
// below checks that it also inherits from the 3.00.00 class.
constinit const xml::TXmlBindingClass kGuiasRenomeadas{"t.TGuiasTiss", &v3_00_01::kTGuiasTiss,
                                                       &MakeShape<TGuiasTissShape, kGuiasRenomeadasNames>,
                                                       kGuiasRenomeadasContent};

// A fees form whose beneficiary is one element of its own.
constexpr TGuiaHonorariosNames kHonorariosComBeneficiarioNames{
    .Cabecalho = "ans:cabecalhoGuia",
    .DataEmissaoGuia = nullptr,
    .GuiaSolicitacaoInternacao = nullptr,
    .DadosAutorizacao = {.Adapter = &v3_00_00::kTDadosAutorizacaoHonorarios},
    .DadosBeneficiario = {.Element = "ans:beneficiario"},
    .LocalContratado = nullptr,
    .ContratadoExecutante = nullptr,
    .DadosInternacao = nullptr,
    .ProcedimentosRealizados = nullptr,
    .Observacao = nullptr,
    .ValorTotalHonorarios = "ans:valorTotalHonorarios",
};
// The beneficiary is listed as a complex element of its own, between the password and the fees
// total. The shape therefore reads that block from ans:beneficiario, not through an adapter.
constexpr xml::TContentEntry kHonorariosComBeneficiarioContent[] = {
    Complex("ans:cabecalhoGuia", &v3_00_00::kTGuiaCabecalho),
    Simple("ans:senha"),
    Complex("ans:beneficiario", &v3_00_00::kTDadosBeneficiario),
    Simple("ans:valorTotalHonorarios"),
};
// This pairs the fees-form shape with the names above, over the 3.00.01 fees class.
// DadosAutorizacao still comes from the 3.00.00 adapter, and the test reads Senha through it.
constinit const xml::TXmlBindingClass kHonorariosComBeneficiario{
    "t.TGuiaHonorarios", &v3_00_01::kTGuiaHonorarios, &MakeShape<TGuiaHonorariosShape, kHonorariosComBeneficiarioNames>,
    kHonorariosComBeneficiarioContent};

// Names that give a block no source: a mistake of the unit's data.
constexpr TPrestadorParaOperadoraNames kSemLoteNames{.LoteGuias = nullptr};
// Built with no content model, only a names table whose batch entry is null. Asking for the batch
// raises instead of answering an absent handle.
constinit const xml::TXmlBindingClass kSemLote{"t.TPrestadorParaOperadora", &v3_00_00::kTPrestadorParaOperadora,
                                               &MakeShape<TPrestadorParaOperadoraShape, kSemLoteNames>};

// Holds the parsed document beside the binding made on its document node.
struct Element {
  std::shared_ptr<xml::IXml> xml;
  std::shared_ptr<xml::TXmlBinding> binding;
};

// The text is parsed first, and only then is the class bound to that document's node.
Element Bind(const xml::TXmlBindingClass& cls, const std::string& text) {
  Element e{xml::TXml::Create(text), nullptr};
  e.binding = xml::TXmlBinding::Create(cls, e.xml->DocumentNode());
  return e;
}

TEST(Shapes, AClassWithOtherNamesReadsTheRenamedElement) {
  // Two fees forms are under the renamed name and one is under the 3.00.00 name. The renamed class
  // must count only the two.
  Element e = Bind(kGuiasRenomeadas, "<ans:guiasTISS" + kNs +
                                         "><ans:guiaHonorarioIndividual/><ans:guiaHonorarios/><ans:guiaHonorarios/>"
                                         "</ans:guiasTISS>");
  auto guias = xml::BindingAs<IGuiasTiss>(e.binding);
  EXPECT_EQ(guias->GuiasHonorarios()->Count(), 2);
  // Items are built by the class the content model names for the list, here the 3.00.01 fees form.
  EXPECT_EQ(ClassOf(guias->GuiasHonorarios()->GetItem(0)), "v3_00_01.TGuiaHonorarios");
  EXPECT_TRUE(e.binding->BindingClass().InheritsFrom(v3_00_00::kTGuiasTiss));
  // The 3.00.01 class it derives from keeps the 3.00.00 name.
  Element old = Bind(v3_00_01::kTGuiasTiss, "<ans:guiasTISS" + kNs + "><ans:guiaHonorarios/></ans:guiasTISS>");
  // The 3.00.01 class looks for guiaHonorarioIndividual, so a document holding only guiaHonorarios
  // gives zero.
  EXPECT_EQ(xml::BindingAs<IGuiasTiss>(old.binding)->GuiasHonorarios()->Count(), 0);
}

TEST(Shapes, ABlockCanComeFromAnElementOfItsOwn) {
  Element e =
      Bind(kHonorariosComBeneficiario,
           "<ans:guiaHonorarios" + kNs +
               "><ans:senha>S</ans:senha><ans:beneficiario><ans:numeroCarteira>42</ans:numeroCarteira>"
               "</ans:beneficiario><ans:valorTotalHonorarios>7</ans:valorTotalHonorarios></ans:guiaHonorarios>");
  auto guia = xml::BindingAs<IGuiaHonorarios>(e.binding);
  auto beneficiario = guia->DadosBeneficiario();
  // The block is bound to the beneficiario element itself, which exists, so HasNode is true.
  EXPECT_TRUE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "42");
  EXPECT_EQ(ClassOf(beneficiario), "v3_00_00.TDadosBeneficiario");
  // The password is read through the authorisation adapter, from the ans:senha element of the
  // form.
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "S");
  // The form total answers the 7 written in valorTotalHonorarios.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 7);
  // An operation the names leave out answers the absent handle.
  EXPECT_FALSE(guia->Observacao().HasNode());
  // The absent handle still carries the operation's name, Observacao.
  EXPECT_EQ(guia->Observacao().Name(), "Observacao");
}

TEST(Shapes, ABlockWithoutSourceIsAnErrorOfTheUnitsData) {
  // loteGuias is present in the text. The error comes from the names table, not from the document.
  Element e = Bind(kSemLote, "<ans:prestadorParaOperadora" + kNs + "><ans:loteGuias/></ans:prestadorParaOperadora>");
  EXPECT_EQ(Raised<xml::EBindingException>([&] { xml::BindingAs<IPrestadorParaOperadora>(e.binding)->LoteGuias(); }),
            "Binding class \"t.TPrestadorParaOperadora\" names no element for a block it answers");
}

}  // namespace
}  // namespace vexo::tiss
