// The guide dialog over bound guides: what it shows by kind and version, what it gives back, its dates.
#include "app/gui/guiatissdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "../guias_fixture.h"
#include "app/core/listasguias.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

using vexo::xml::EncodeDate;

// Fixture whose guides the tests read by index: guide 0 holds every field, guide 1 an
// authorisation date that is not a date, guide 2 no care regime and an empty password validity.
const char* const kTresSpSadt = "app/lote_sp_sadt_tres_guias_4_01_00.xml";

// The model of one guide of a bound fixture.
struct Guia {
  // Must stay declared before modelo: members are initialised in declaration order, and modelo's
  // initialiser reads bound.arquivo.
  test::BoundFile bound;
  TGuiaTissModel modelo;

  // The index counts from 0 in the order Guias() gives the batch's guides, and the model gets the
  // file's own version.
  Guia(const char* fixture, size_t index)
      : bound(test::Bind(fixture)), modelo(bound.arquivo->Versao(), LoteGuiasDe(*bound.arquivo)->Guias()[index]) {}
};

// Only for fields whose widget is a QLineEdit; static_cast does no runtime check, so a date or
// combo field here is undefined behaviour.
QString Text(const TFGuiaTiss& dialog, TCampoDialogoGuia campo) {
  return static_cast<QLineEdit*>(dialog.Campo(campo))->text();
}
// Only for the date fields, DataAutorizacao and ValidadeSenha, for the same unchecked cast.
TDataEdit* Date(const TFGuiaTiss& dialog, TCampoDialogoGuia campo) {
  return static_cast<TDataEdit*>(dialog.Campo(campo));
}

// Each case opens its fixture's first guide; for example, the 3.05.00 consulta shows the name but
// neither group, while the 4.01.00 consulta shows care data but no name.
TEST(GuiaTissDialog, KindAndVersionDecideTheGroupsAndTheNameShown) {
  struct Case {
    const char* fixture;
    bool nome, autorizacao, atendimento;
  };
  const Case cases[] = {
      {kTresSpSadt, false, true, true},
      {"app/lote_consulta_sem_valor_3_05_00.xml", true, false, false},
      {"tiss/v4_01_00/lote_consulta.xml", false, false, true},
      {"tiss/v4_01_00/lote_honorarios.xml", false, true, false},
      {"tiss/v3_05_00/lote_honorarios.xml", true, true, false},
  };
  for (const Case& c : cases) {
    // Labels each failure with the fixture path, since all cases share the loop.
    SCOPED_TRACE(c.fixture);
    Guia guia(c.fixture, 0);
    TFGuiaTiss dialog(guia.modelo);
    EXPECT_EQ(dialog.windowTitle(), "Edição de Guia");
    EXPECT_FALSE(dialog.Grupo(TGrupoDialogo::DadosGuia)->isHidden());
    EXPECT_EQ(dialog.Grupo(TGrupoDialogo::DadosBeneficiario)->title(), "Dados do Benefiário");
    // The label and the field follow the same flag, so hiding only one of them fails here.
    EXPECT_EQ(!dialog.Rotulo(TCampoDialogoGuia::Nome)->isHidden(), c.nome);
    EXPECT_EQ(!dialog.Campo(TCampoDialogoGuia::Nome)->isHidden(), c.nome);
    EXPECT_EQ(!dialog.Grupo(TGrupoDialogo::DadosAutorizacao)->isHidden(), c.autorizacao);
    EXPECT_EQ(!dialog.Grupo(TGrupoDialogo::DadosAtendimento)->isHidden(), c.atendimento);
  }
}

TEST(GuiaTissDialog, ShowsWhatTheGuideHolds) {
  Guia primeira(kTresSpSadt, 0);
  TFGuiaTiss dialog(primeira.modelo);
  EXPECT_EQ(Text(dialog, TCampoDialogoGuia::NumeroGuia), "S-1");
  EXPECT_EQ(Text(dialog, TCampoDialogoGuia::NumeroCarteira), "0402");
  EXPECT_EQ(Text(dialog, TCampoDialogoGuia::NumeroGuiaOperadora), "OP-1");
  EXPECT_EQ(Date(dialog, TCampoDialogoGuia::DataAutorizacao)->Edit()->text(), "20/04/2023");
  EXPECT_EQ(Text(dialog, TCampoDialogoGuia::Senha), "SENHA1");
  // Validity is compared as a decoded date, while the authorisation date above is compared as
  // displayed text, so both the value and the dd/mm/yyyy format are checked.
  EXPECT_EQ(Date(dialog, TCampoDialogoGuia::ValidadeSenha)->Data(), EncodeDate(2023, 5, 20));
  auto* regime = static_cast<QComboBox*>(dialog.Campo(TCampoDialogoGuia::RegimeAtendimento));
  EXPECT_EQ(regime->currentText(), "03 - Internação");
  // The regime combo holds five entries, with the guide's own one selected.
  EXPECT_EQ(regime->count(), 5);
  EXPECT_EQ(static_cast<QLineEdit*>(dialog.Campo(TCampoDialogoGuia::NumeroGuia))->maxLength(), 20);
  EXPECT_EQ(static_cast<QLineEdit*>(dialog.Campo(TCampoDialogoGuia::Nome))->maxLength(), 70);
  EXPECT_EQ(dialog.BotaoSalvar()->text(), "Salvar");
  EXPECT_EQ(dialog.BotaoCancelar()->text(), "Cancelar");
  // Leaving everything as it was gives back what was read.
  EXPECT_EQ(dialog.Valores(), primeira.modelo.Ler());

  // A date that is not one shows empty; an absent care regime selects nothing.
  Guia segunda(kTresSpSadt, 1);
  // Guide 1's authorisation date cannot be decoded, so the edit is left empty rather than showing
  // the raw text.
  TFGuiaTiss outro(segunda.modelo);
  EXPECT_TRUE(Date(outro, TCampoDialogoGuia::DataAutorizacao)->Vazia());
  EXPECT_FALSE(Date(outro, TCampoDialogoGuia::DataAutorizacao)->Data().has_value());
  Guia terceira(kTresSpSadt, 2);
  TFGuiaTiss ultimo(terceira.modelo);
  // -1 is what QComboBox reports when no entry is selected.
  EXPECT_EQ(static_cast<QComboBox*>(ultimo.Campo(TCampoDialogoGuia::RegimeAtendimento))->currentIndex(), -1);
}

TEST(GuiaTissDialog, SalvarGivesBackTheFieldsAndRefusesADateThatIsNotOne) {
  Guia guia(kTresSpSadt, 0);
  auto dialogs = std::make_shared<test::FakeDialogs>();
  // Warnings go to FakeDialogs, so the test can read them instead of blocking on a real message
  // box.
  TFGuiaTiss dialog(guia.modelo, nullptr, dialogs.get());
  // Shown so that isVisible below is meaningful: a successful Salvar hides the dialog, a refused
  // one leaves it open.
  dialog.show();
  auto* numero = static_cast<QLineEdit*>(dialog.Campo(TCampoDialogoGuia::NumeroGuia));
  // Selecting first makes the typed text replace "S-1" instead of being inserted into it.
  numero->selectAll();
  QTest::keyClicks(numero, "S-100");
  Date(dialog, TCampoDialogoGuia::ValidadeSenha)->Edit()->clear();
  // Index 4 is the last of the five entries; Valores reports this same number below.
  static_cast<QComboBox*>(dialog.Campo(TCampoDialogoGuia::RegimeAtendimento))->setCurrentIndex(4);
  TDataEdit* autorizacao = Date(dialog, TCampoDialogoGuia::DataAutorizacao);
  autorizacao->Edit()->selectAll();
  // The year stays blank and February has no 31st, so the field is neither a date nor empty, which
  // Salvar must refuse.
  QTest::keyClicks(autorizacao->Edit(), "3102");  // 31/02/____

  dialog.BotaoSalvar()->click();
  EXPECT_TRUE(dialog.isVisible());
  // Still Rejected, QDialog's result before anything accepts it.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialogs->Texts(TMsgDlgType::mtWarning),
            std::vector<std::string>{"Informe em \"Data Autorização\" uma data válida (dd/mm/aaaa) ou deixe o campo vazio."});

  autorizacao->Edit()->selectAll();
  // 2024 is a leap year, so 29/02/2024 passes where 31/02 did not.
  QTest::keyClicks(autorizacao->Edit(), "29022024");
  dialog.BotaoSalvar()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Read after the dialog has closed: the values outlive the accept.
  const TValoresGuiaTiss valores = dialog.Valores();
  EXPECT_EQ(valores.NumeroGuia, "S-100");
  EXPECT_EQ(valores.DataAutorizacao, EncodeDate(2024, 2, 29));
  EXPECT_FALSE(valores.ValidadeSenha.has_value());  // emptied: the model leaves the element as it is
  EXPECT_EQ(valores.RegimeAtendimento, 4);
  // An untouched field keeps what the guide held.
  EXPECT_EQ(valores.Senha, "SENHA1");
}

TEST(GuiaTissDialog, CancelarClosesWithoutAnswerAndTheCalendarFillsADate) {
  Guia guia(kTresSpSadt, 2);
  TFGuiaTiss dialog(guia.modelo);
  dialog.show();
  TDataEdit* validade = Date(dialog, TCampoDialogoGuia::ValidadeSenha);
  ASSERT_TRUE(validade->Vazia());
  // The calendar opens as its own top-level popup, so it is searched among visible top-level
  // widgets; the first one holding a calendar is taken.
  validade->BotaoCalendario()->click();
  QCalendarWidget* calendar = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (calendar = w->findChild<QCalendarWidget*>())) break;
  ASSERT_NE(calendar, nullptr);
  // Emitting the signal stands for a click on that day without locating its cell.
  emit calendar->clicked(QDate(2024, 3, 15));
  EXPECT_EQ(validade->Data(), EncodeDate(2024, 3, 15));
  // The edit shows the chosen day with leading zeros, as dd/mm/yyyy.
  EXPECT_EQ(validade->Edit()->text(), "15/03/2024");

  dialog.BotaoCancelar()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace quelvar
