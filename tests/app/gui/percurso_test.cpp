// The whole road through the main window, without a display: open two files, validate, fix one, save it,
// close everything.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <string>

#include "app/gui/principal.h"
#include "principal_fixture.h"
#include "xml/codec.h"

namespace quelvar {
namespace {

using test::Fixture;
using test::ReadRaw;

class Percurso : public test::PrincipalTest {};

TEST_F(Percurso, OpenValidateFixSaveAndCloseTouchesOnlyTheFixedFile) {
  const std::string falhas = CopyFixture("app/lote_sp_sadt_falhas_opcionais_3_00_01.xml", "falhas.xml");
  const std::string valido = CopyFixture("app/lote_sp_sadt_valido_3_00_01.xml", "valido.xml");
  const std::string originalFalhas = ReadRaw(falhas);
  const std::string originalValido = ReadRaw(valido);

  principal_->OpenFiles({falhas, valido});
  principal_->ValidateAll();  // both were validated by the open: nothing runs again
  ASSERT_EQ(principal_->Controllers().Count(), 2);
  TFXmlEditor* editor = principal_->EditorByFileName(falhas);
  ASSERT_NE(editor, nullptr);
  for (TFXmlEditor* e : principal_->Editores())
    EXPECT_TRUE(e->QuelvarController()->FileStateFlags().Contains(sfValidado)) << e->NomeArquivo();
  EXPECT_EQ(principal_->GalleryItemByFileName(falhas)->data(TFPrincipal::kRoleCodigoEstado).toInt(), ceErros);
  EXPECT_EQ(principal_->GalleryItemByFileName(valido)->data(TFPrincipal::kRoleCodigoEstado).toInt(), ceValido);

  // The first error with a single fix.
  std::string id;
  std::string reason;
  for (const auto& finding : editor->ValidationMessages())
    if (finding->MsgType() == vexo::xml::mtError && finding->Solvers().size() == 1) {
      id = finding->Id();
      reason = finding->Reason();
      break;
    }
  ASSERT_FALSE(id.empty());
  Ativar(editor);
  editor->ExecuteSolver(id);
  EXPECT_TRUE(std::none_of(editor->ValidationMessages().begin(), editor->ValidationMessages().end(),
                           [&](const auto& m) { return m->Reason() == reason; }))
      << reason;
  EXPECT_TRUE(editor->QuelvarController()->Modified());
  const std::string corrigido = editor->Texto();
  EXPECT_NE(vexo::xml::Utf8ToAnsi(corrigido), originalFalhas);

  Acao("actSalvar")->trigger();
  EXPECT_EQ(ReadRaw(falhas), vexo::xml::Utf8ToAnsi(corrigido));
  EXPECT_FALSE(editor->QuelvarController()->Modified());

  Acao("actFecharTodos")->trigger();
  Settle();
  EXPECT_TRUE(dialogs_->questions.empty());
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(principal_->Controllers().Count(), 0);
  EXPECT_EQ(SubJanelas(), 0);
  EXPECT_EQ(ReadRaw(falhas), vexo::xml::Utf8ToAnsi(corrigido));
  EXPECT_EQ(ReadRaw(valido), originalValido);
  EXPECT_EQ(originalValido, ReadRaw(Fixture("app/lote_sp_sadt_valido_3_00_01.xml")));
}

}  // namespace
}  // namespace quelvar
