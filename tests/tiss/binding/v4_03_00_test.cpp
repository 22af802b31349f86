// TISS 4.03.00 against 4.02.00: the fees form's hospitalisation data gained the character of
// attendance, read by a class of the 4.03.00 unit; in 4.02.00 the operation answers an absent handle
// whatever the file holds.
#include <gtest/gtest.h>

#include "lote_v3.h"
#include "xml/datetime.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// Returns the only fees form of the bound lote. The count check flags a fixture with more or fewer
// forms, but item 0 is taken either way.
std::shared_ptr<IGuiaHonorarios> FeesForm(const Bound& b) {
  auto guias = b.GuiasTiss()->GuiasHonorarios();
  EXPECT_EQ(guias->Count(), 1);
  return guias->GetItem(0);
}

TEST(Honorarios403, CharacterOfAttendanceIsReadIn4_03_00) {
  // The 4.03.00 fixture bound under its own version text, so the hospitalisation data is bound by
  // the 4.03.00 class, which registers caraterAtendimento.
  Bound b = BindLote("v4_03_00/lote_honorarios.xml", "4.03.00");
  auto internacao = FeesForm(b)->DadosInternacao();
  EXPECT_EQ(ClassOf(internacao), "v4_03_00.TDadosInternacaoHonorarios");
  EXPECT_TRUE(internacao->CaraterAtendimento().HasNode());
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "1");
  EXPECT_EQ(internacao->DataInicioFaturamento().Value(), xml::EncodeDate(2023, 4, 2));
  EXPECT_EQ(internacao->DataFimFaturamento().Value(), xml::EncodeDate(2023, 4, 5));
}

TEST(Honorarios403, The4_02_00FormHasNoCharacterOfAttendanceEvenWhenTheFileHoldsOne) {
  // The same file as above, bound under 4.02.00. The hospitalisation data gets the 3.01.00 class,
  // which does not register caraterAtendimento, so the element the file holds is never reached.
  Bound b = BindLote("v4_03_00/lote_honorarios.xml", "4.02.00");
  auto internacao = FeesForm(b)->DadosInternacao();
  EXPECT_EQ(ClassOf(internacao), "v3_01_00.TDadosInternacaoHonorarios");
  // Snapshot of the tree before the failed calls, so the last check can show that the refused
  // write added no element.
  const std::string tree = b.Tree();
  auto carater = internacao->CaraterAtendimento();
  EXPECT_FALSE(carater.HasNode());
  // Converted to a string, the missing binding reads as empty instead of raising, unlike Value on
  // the next line.
  EXPECT_EQ(static_cast<std::string>(carater), "");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { carater.Value(); }), "Binding \"CaraterAtendimento\" not exists.");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { carater.SetValue("2"); }),
            "Binding \"CaraterAtendimento\" not exists.");
  EXPECT_EQ(b.Tree(), tree);
  // The dates read the same elements in both versions.
  EXPECT_EQ(internacao->DataInicioFaturamento().Value(), xml::EncodeDate(2023, 4, 2));
  EXPECT_EQ(internacao->DataFimFaturamento().Value(), xml::EncodeDate(2023, 4, 5));
}

TEST(Honorarios403, ACharacterOfAttendanceWrittenIn4_03_00LandsAfterTheEndOfBilling) {
  // The 4.01.00 file has no caraterAtendimento, so SetValue has to create it. It goes after
  // dataFimFaturamento, and the written text shows it just before the closing dadosInternacao tag.
  Bound b = BindLote("v4_01_00/lote_honorarios.xml", "4.03.00");
  auto internacao = FeesForm(b)->DadosInternacao();
  EXPECT_FALSE(internacao->CaraterAtendimento().HasNode());
  internacao->CaraterAtendimento().SetValue("2");
  EXPECT_EQ(Children(internacao->Node()), "dataInicioFaturamento dataFimFaturamento caraterAtendimento");
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "2");
  EXPECT_NE(b.Written().find("<ans:caraterAtendimento>2</ans:caraterAtendimento></ans:dadosInternacao>"),
            std::string::npos);
}

TEST(Honorarios403, AFeesFormWithoutHospitalisationDataAnswersABindingOfThisUnitOverNoElement) {
  // A fees form with only its header number and no dadosInternacao element at all.
  Bound b = BindText(Lote("4.03.00", "<ans:guiaHonorarios><ans:cabecalhoGuia><ans:numeroGuiaPrestador>H-1"
                                     "</ans:numeroGuiaPrestador></ans:cabecalhoGuia></ans:guiaHonorarios>"));
  auto internacao = FeesForm(b)->DadosInternacao();
  // Even over no element, the block comes from the 4.03.00 unit, and both the block and its field
  // answer HasNode false.
  EXPECT_EQ(ClassOf(internacao), "v4_03_00.TDadosInternacaoHonorarios");
  EXPECT_FALSE(internacao->HasNode());
  EXPECT_FALSE(internacao->CaraterAtendimento().HasNode());
}

}  // namespace
}  // namespace vexo::tiss
