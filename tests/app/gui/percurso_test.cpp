// The whole road through the main window, without a display: open two files, validate, fix one, save it,
// close everything.
#include <gtest/gtest.h>

#include <QAction>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/principal.h"
#include "principal_fixture.h"
#include "tiss/core/interfaces.h"
#include "xml/codec.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

using test::Fixture;
using test::ReadRaw;

// Adds nothing: every test gets a fresh main window, fake dialogs and a private files_ folder from
// PrincipalTest.
class Percurso : public test::PrincipalTest {};

TEST_F(Percurso, OpenValidateFixSaveAndCloseTouchesOnlyTheFixedFile) {
  // Copies are used so saving writes into the test's folder; the last check confirms the source
  // fixture is unchanged.
  const std::string falhas = CopyFixture("app/lote_sp_sadt_falhas_opcionais_3_00_01.xml", "falhas.xml");
  const std::string valido = CopyFixture("app/lote_sp_sadt_valido_3_00_01.xml", "valido.xml");
  // Raw bytes are taken before opening, to compare against the disk after the save and the close.
  const std::string originalFalhas = ReadRaw(falhas);
  const std::string originalValido = ReadRaw(valido);

  principal_->OpenFiles({falhas, valido});
  principal_->ValidateAll();  // both were validated by the open: nothing runs again
  ASSERT_EQ(principal_->Controllers().Count(), 2);
  TFXmlEditor* editor = principal_->EditorByFileName(falhas);
  ASSERT_NE(editor, nullptr);
  for (TFXmlEditor* e : principal_->Editores())
    EXPECT_TRUE(e->QuelvarController()->FileStateFlags().Contains(sfValidado)) << e->NomeArquivo();
  // The gallery's state role tells the two files apart: ceErros for the faulty one, ceValido for
  // the valid one.
  EXPECT_EQ(principal_->GalleryItemByFileName(falhas)->data(TFPrincipal::kRoleCodigoEstado).toInt(), ceErros);
  EXPECT_EQ(principal_->GalleryItemByFileName(valido)->data(TFPrincipal::kRoleCodigoEstado).toInt(), ceValido);

  // The first error with a single fix.
  std::string id;
  std::string reason;
  // The first error in ValidationMessages order with exactly one solver is taken, and break keeps
  // it.
  for (const auto& finding : editor->ValidationMessages())
    if (finding->MsgType() == vexo::xml::mtError && finding->Solvers().size() == 1) {
      id = finding->Id();
      reason = finding->Reason();
      break;
    }
  // An empty id means no such error exists, and the test stops here.
  ASSERT_FALSE(id.empty());
  // Makes the editor the active sub-window, so actSalvar, which names no file, reaches this editor
  // and not the other one.
  Ativar(editor);
  editor->ExecuteSolver(id);
  // The fix is matched by reason text: no remaining finding may carry the solved one's reason.
  EXPECT_TRUE(std::none_of(editor->ValidationMessages().begin(), editor->ValidationMessages().end(),
                           [&](const auto& m) { return m->Reason() == reason; }))
      << reason;
  EXPECT_TRUE(editor->QuelvarController()->Modified());
  const std::string corrigido = editor->Texto();
  // The editor holds UTF-8 text while the file on disk is ANSI, so the editor text is converted
  // before comparing bytes.
  EXPECT_NE(vexo::xml::Utf8ToAnsi(corrigido), originalFalhas);

  Acao("actSalvar")->trigger();
  EXPECT_EQ(ReadRaw(falhas), vexo::xml::Utf8ToAnsi(corrigido));
  EXPECT_FALSE(editor->QuelvarController()->Modified());

  // Settle delivers the deferred deletes, so the sub-windows can then be counted as gone.
  Acao("actFecharTodos")->trigger();
  Settle();
  // No question is asked, because the only modified file was saved before the close.
  EXPECT_TRUE(dialogs_->questions.empty());
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(principal_->Controllers().Count(), 0);
  EXPECT_EQ(SubJanelas(), 0);
  EXPECT_EQ(ReadRaw(falhas), vexo::xml::Utf8ToAnsi(corrigido));
  EXPECT_EQ(ReadRaw(valido), originalValido);
  EXPECT_EQ(originalValido, ReadRaw(Fixture("app/lote_sp_sadt_valido_3_00_01.xml")));
}

TEST_F(Percurso, ALargeFileIsShownValidatedAgainAndClosedWithNothingOfItKept) {
  // A batch of many guides: the two of the valid batch over and over (the hash no longer matches, the guide
  // numbers repeat), some tens of thousands of lines.
  const std::string valido = ReadRaw(Fixture("app/lote_sp_sadt_valido_3_00_01.xml"));
  // Both searches rely on the fixture's exact indentation; if it differs they return npos and the
  // asserts stop the test.
  const size_t inicio = valido.find("        <ans:guiaSP-SADT>");
  const size_t fim = valido.find("      </ans:guiasTISS>");
  ASSERT_NE(inicio, std::string::npos);
  ASSERT_NE(fim, std::string::npos);
  std::string bytes = valido.substr(0, inicio);
  // 150 copies of the guides block, each holding the valid batch's two guides, gives 300 guides
  // between the original prefix and suffix.
  for (int i = 0; i < 150; ++i) bytes += valido.substr(inicio, fim - inicio);
  bytes += valido.substr(fim);
  const std::string grande = Write("grande.xml", bytes);

  int execucoes = 0;
  std::weak_ptr<IQuelvarController> controller;
  // The observer sees each controller that is added, keeps a weak_ptr to it so the test does not
  // hold it alive, and counts its OnValidate events.
  TObserverId aoRegistrar = principal_->Controllers().AtachObserver([&](bool removido, const auto& c) {
    if (removido) return;
    controller = c;
    c->Events().OnValidate().Attach([&](TValidateArgs&) { ++execucoes; });
  });
  principal_->OpenFiles({grande});
  // Detached once the file is open; the counter stays attached to that controller's events.
  principal_->Controllers().DetachObserver(aoRegistrar);
  TFXmlEditor* editor = principal_->EditorByFileName(grande);
  ASSERT_NE(editor, nullptr);

  // Opened whole, validated once, its findings and header values shown.
  EXPECT_EQ(execucoes, 1);
  EXPECT_EQ(editor->Texto(), bytes);
  // Lines are newlines plus one: for example, "a\nb" has one newline and two lines.
  EXPECT_EQ(editor->MemoXml()->lines(), static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  ASSERT_NE(editor->ArquivoTiss(), nullptr);
  const size_t achados = editor->ValidationMessages().size();
  // Each copied block adds findings of its own, so the count exceeds 150.
  EXPECT_GT(achados, 150U);
  EXPECT_GT(editor->Mensagens().RowCount(), 0);
  EXPECT_EQ(principal_->GalleryItemByFileName(grande)->data(TFPrincipal::kRoleCodigoEstado).toInt(), ceErros);
  ASSERT_NE(editor->ArquivoTissInformations(), nullptr);
  // The inspector has one top-level item plus one per information entry.
  EXPECT_EQ(principal_->Inspector()->topLevelItemCount(), 1 + static_cast<int>(editor->ArquivoTissInformations()->size()));

  // "Validar XML" again: the same findings, and nothing keeps the first run's file and tree.
  std::weak_ptr<vexo::tiss::IArquivoTiss> primeiro = editor->ArquivoTiss();
  // Weak pointers to the first run's file and XML tree; their expiry below shows nothing keeps
  // them after revalidating.
  std::weak_ptr<vexo::xml::IXmlDocumentNode> primeiraArvore = editor->ArquivoTiss()->Xml()->DocumentNode();
  Acao("tbValidar")->trigger();
  EXPECT_EQ(execucoes, 2);
  EXPECT_TRUE(primeiro.expired());
  EXPECT_TRUE(primeiraArvore.expired());
  ASSERT_NE(editor->ArquivoTiss(), nullptr);
  // The second run finds the same number of findings as the first.
  EXPECT_EQ(editor->ValidationMessages().size(), achados);

  // Closed: nothing of the file stays behind the window.
  std::weak_ptr<vexo::tiss::IArquivoTiss> segundo = editor->ArquivoTiss();
  // Taken from the second run, to show the close releases it too.
  std::weak_ptr<vexo::xml::IXmlDocumentNode> segundaArvore = editor->ArquivoTiss()->Xml()->DocumentNode();
  Acao("actFechar")->trigger();
  Settle();
  EXPECT_EQ(principal_->Controllers().Count(), 0);
  EXPECT_EQ(SubJanelas(), 0);
  // Closing also removes the file's gallery item.
  EXPECT_EQ(principal_->GalleryItemByFileName(grande), nullptr);
  EXPECT_TRUE(segundo.expired());
  EXPECT_TRUE(segundaArvore.expired());
  // Expired only if nothing, including the window, still holds the file's controller.
  EXPECT_TRUE(controller.expired());
  EXPECT_TRUE(dialogs_->messages.empty());
}

}  // namespace
}  // namespace quelvar
