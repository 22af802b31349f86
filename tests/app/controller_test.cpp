/*
 * Tests TQuelvarController, which holds one open file at a time and validates the editor's text,
 * and TControllerManager, which registers open files by name. Recorder attaches to every event and
 * logs it with the state flags it carried, so a test can compare whole event sequences. The
 * Controller fixture builds a controller with the shared schema folder and TUSS database, and can
 * load a file and then forget the events of that load. Files are read and written through the
 * Windows-1252 code page. A run passes through sfValidando and ends with sfValidado plus sfValido
 * or sfInvalido. RetainFindings filters the findings by the enabled validation names.
 */
#include "app/core/controller.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/config.h"
#include "app/core/exceptions.h"
#include "settings_fixture.h"
#include "tiss/core/exceptions.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/validation.h"
#include "xml/codec.h"
#include "xml/solver.h"

namespace quelvar {

// The function is declared in the flags' namespace so that gtest finds it by argument lookup and
// prints failing flag sets as text.
void PrintTo(TFileStateFlags flags, std::ostream* os) { *os << FileStateFlagsText(flags); }

namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;
using vexo::xml::TXmlMessages;

const std::string kValidLote = QUELVAR_FIXTURES_DIR "/app/lote_sp_sadt_valido_3_00_01.xml";
// This is the reason of the success finding that closes a valid run's findings.
const std::string kValidoTexto = "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.";

// Every event of a controller, in order, with the flags it carried.
struct Recorder {
  std::vector<std::string> log;
  // Each run's arguments are copied, so their findings stay readable after the run.
  std::vector<TValidateArgs> validations;
  std::string openedContent;
  // lastStateName lets a test check the file name reported after a close or a Save As.
  std::string lastStateName;

  void AttachTo(IQuelvarController& controller) {
    auto& events = controller.Events();
    events.OnStateChange().Attach([this](TStateChangeArgs& args) {
      log.push_back("StateChange " + FileStateFlagsText(args.FileStateFlags()));
      lastStateName = args.FileName();
    });
    events.OnFileOpen().Attach([this](TFileOpenArgs& args) {
      log.push_back("FileOpen " + FileStateFlagsText(args.FileStateFlags()));
      // Content is copied here. Because Recorder attaches first, an observer added later may still
      // take the content after this copy.
      openedContent = args.Content();
    });
    events.OnFileSave().Attach(
        [this](TFileSaveArgs& args) { log.push_back("FileSave " + FileStateFlagsText(args.FileStateFlags())); });
    events.OnFileClose().Attach(
        [this](TFileCloseArgs& args) { log.push_back("FileClose " + FileStateFlagsText(args.FileStateFlags())); });
    events.OnValidate().Attach([this](TValidateArgs& args) {
      log.push_back("Validate " + FileStateFlagsText(args.FileStateFlags()));
      validations.push_back(args);
    });
  }
};

std::vector<std::string> Reasons(const TXmlMessages& findings) {
  std::vector<std::string> reasons;
  for (const auto& finding : findings) reasons.push_back(finding->Reason());
  return reasons;
}

class Controller : public test::SettingsTest {
protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    controller_ = TQuelvarController::Create();
    controller_->SetSchemaTissPath(QUELVAR_SHARED_DIR "/tiss-schemas");
    controller_->SetTussDatabasePath(QUELVAR_TUSS_DB);
    recorder_.AttachTo(*controller_);
  }

  // File writes the raw bytes under root_ and returns the path.
  std::string File(const std::string& name, const std::string& bytes) {
    const fs::path path = root_ / name;
    WriteRaw(path, bytes);
    return path.string();
  }

  // A loaded file; the events of the load are forgotten.
  std::string Loaded(const std::string& bytes = "<a/>") {
    const std::string path = File("loaded.xml", bytes);
    controller_->LoadFromFile(path);
    // The log is cleared so each test sees only the events of its own steps.
    recorder_.log.clear();
    return path;
  }

  void ValidateText(const std::string& text, const std::vector<std::string>& enabled = {}) {
    controller_->Validate(text, enabled);
  }

  // Only call this after at least one run has been recorded, since back() needs an element.
  const TValidateArgs& LastRun() const { return recorder_.validations.back(); }

  std::shared_ptr<TQuelvarController> controller_;
  Recorder recorder_;
};

// ---- loading, modifying, closing ------------------------------------------------------------------

TEST_F(Controller, LoadingReadsThroughTheCodePageAndRaisesFileOpenThenStateChange) {
  // The file's bytes are in the single-byte code page, and the FileOpen content carries them as
  // UTF-8.
  const std::string path = File("a.xml", "<a>a\xE7\xE3o \x80</a>");
  controller_->LoadFromFile(path);
  // FileOpen comes before StateChange, and both carry only sfAberto.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"FileOpen [sfAberto]", "StateChange [sfAberto]"}));
  EXPECT_EQ(recorder_.openedContent, "<a>ação €</a>");
  EXPECT_EQ(controller_->FileName(), path);
  EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto}));
  // There is no version until a run binds a TISS file.
  EXPECT_EQ(controller_->VersaoTiss(), "");
}

TEST_F(Controller, LoadingTheNameAlreadyLoadedDoesNothing) {
  const std::string path = Loaded();
  controller_->Modify();
  recorder_.log.clear();
  // Loading the same name again raises no events and keeps the modified flag.
  controller_->LoadFromFile(path);
  EXPECT_TRUE(recorder_.log.empty());
  EXPECT_TRUE(controller_->Modified());
}

TEST_F(Controller, LoadingRefusesAMissingFileAndASecondFile) {
  const std::string missing = (root_ / "missing.xml").string();
  try {
    controller_->LoadFromFile(missing);
    FAIL() << "no exception";
  } catch (const EFileNotFound& e) {
    EXPECT_EQ(e.Message(), "O arquivo \"" + missing + "\" não existe.");
  }
  // A name that is no regular file is refused, saying what it is.
  const std::vector<std::pair<std::string, std::string>> others = {{root_.string(), "uma pasta"},
                                                                   {"/dev/null", "um dispositivo"}};
  for (const auto& [name, kind] : others) {
    try {
      controller_->LoadFromFile(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const EFileNotFound& e) {
      EXPECT_EQ(e.Message(), "\"" + name + "\" não é um arquivo comum: é " + kind + ".");
    }
  }
  // The failed loads leave the controller empty.
  EXPECT_EQ(controller_->FileName(), "");
  EXPECT_TRUE(controller_->FileStateFlags().Empty());

  const std::string first = Loaded();
  try {
    controller_->LoadFromFile(File("b.xml", "<b/>"));
    FAIL() << "no exception";
  } catch (const EAlreadyFileLoaded& e) {
    EXPECT_EQ(e.Message(), "Já existe um arquivo aberto. Feche-o antes para poder abrir outro.");
  }
  // The refused second load keeps the first file and raises no events.
  EXPECT_EQ(controller_->FileName(), first);
  EXPECT_TRUE(recorder_.log.empty());
}

TEST_F(Controller, OperationsWithoutAFileRaiseFileNotLoaded) {
  struct Case {
    const char* operation;
    std::function<void(TQuelvarController&)> call;
    const char* message;
  };
  // Each operation raises EFileNotLoaded with its own message; CloseFile shares the wording about
  // changing the Xml.
  const std::vector<Case> cases = {
      {"CloseFile", [](TQuelvarController& c) { c.CloseFile(); },
       "Não é possível alterar o Xml, pois não tem arquivo carregado."},
      {"Save", [](TQuelvarController& c) { c.Save("<a/>"); },
       "Não é possível salvar o Xml, pois não tem arquivo carregado."},
      {"SaveAs", [this](TQuelvarController& c) { c.SaveAs("<a/>", (root_ / "n.xml").string()); },
       "Não é possível salvar o Xml, pois não tem arquivo carregado."},
      {"Modify", [](TQuelvarController& c) { c.Modify(); },
       "Não é possível alterar o Modified, pois não tem arquivo carregado."},
      {"Validate", [](TQuelvarController& c) { c.Validate("<a/>", {}); },
       "Para validar um XML, é necessário ter um arquivo carregado."},
  };
  for (const auto& c : cases) {
    try {
      c.call(*controller_);
      ADD_FAILURE() << c.operation << ": no exception";
    } catch (const EFileNotLoaded& e) {
      EXPECT_EQ(e.Message(), c.message) << c.operation;
    }
  }
  // SaveAs is refused before anything is written.
  EXPECT_FALSE(fs::exists(root_ / "n.xml"));
  EXPECT_TRUE(recorder_.log.empty());
}

TEST_F(Controller, ModifyRaisesOneStateChangeAndSaveClearsIt) {
  const std::string path = Loaded();
  controller_->Modify();
  controller_->Modify();
  EXPECT_TRUE(controller_->Modified());
  controller_->Save("<b/>");
  EXPECT_FALSE(controller_->Modified());
  // The second Modify raises nothing, because the flag is already set. Save raises FileSave and
  // then StateChange, both already without sfModificado.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"StateChange [sfAberto,sfModificado]", "FileSave [sfAberto]",
                                                     "StateChange [sfAberto]"}));
  EXPECT_EQ(ReadRaw(path), "<b/>");
}

TEST_F(Controller, ClosingEmptiesTheControllerUnlessAnObserverRefuses) {
  const std::string path = Loaded();
  controller_->Modify();
  bool refuse = true;
  // CanClose starts true for each close, and setting it false cancels the close, which leaves the
  // file and its flags in place.
  controller_->Events().OnFileClose().Attach([&refuse](TFileCloseArgs& args) {
    EXPECT_TRUE(args.CanClose());
    if (refuse) args.SetCanClose(false);
  });
  recorder_.log.clear();

  controller_->CloseFile();
  // A refused close raises only FileClose, with no StateChange.
  EXPECT_EQ(recorder_.log, std::vector<std::string>{"FileClose [sfAberto,sfModificado]"});
  EXPECT_EQ(controller_->FileName(), path);
  EXPECT_TRUE(controller_->Modified());

  refuse = false;
  recorder_.log.clear();
  controller_->CloseFile();
  // After a real close, StateChange carries no flags and an empty name.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"FileClose [sfAberto,sfModificado]", "StateChange []"}));
  EXPECT_EQ(recorder_.lastStateName, "");
  EXPECT_EQ(controller_->FileName(), "");
  EXPECT_TRUE(controller_->FileStateFlags().Empty());

  controller_->LoadFromFile(path);  // a closed controller takes a file again
  EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto}));
}

// ---- saving --------------------------------------------------------------------------------------

TEST_F(Controller, SavingWritesTheTextThroughTheCodePage) {
  const std::string path = Loaded();
  controller_->Save("<a>ação € “x”</a>");
  // Each of these characters has a single byte in the code page, and the bytes are written raw.
  EXPECT_EQ(ReadRaw(path), "<a>a\xE7\xE3o \x80 \x93x\x94</a>");
}

TEST_F(Controller, ACharacterTheCodePageLacksIsReportedBeforeAnythingIsWritten) {
  const std::string path = Loaded("<a>old</a>");
  controller_->Modify();
  recorder_.log.clear();
  const std::string text = "<a>\n  ok ção\n  x✓y → z</a>";
  try {
    controller_->Save(text);
    FAIL() << "no exception";
  } catch (const EUnmappableCharacter& e) {
    EXPECT_EQ(e.Character(), "✓");
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Column(), 4);
    EXPECT_EQ(e.Count(), 2);
    EXPECT_EQ(e.Message(),
              "O caractere \"✓\" (U+2713) da linha 3, coluna 4, não pode ser gravado na codificação Windows-1252. "
              "O texto tem 2 caracteres nessa situação.");
  }
  // SaveAs runs the same check before creating any file.
  EXPECT_THROW(controller_->SaveAs(text, (root_ / "other.xml").string()), EUnmappableCharacter);
  EXPECT_EQ(ReadRaw(path), "<a>old</a>");
  EXPECT_FALSE(fs::exists(root_ / "other.xml"));
  EXPECT_EQ(controller_->FileName(), path);
  EXPECT_TRUE(controller_->Modified());
  // The refused save writes nothing, raises no events and leaves the file modified.
  EXPECT_TRUE(recorder_.log.empty());

  // The caller may choose the replacement, knowing it.
  controller_->Save(text, TUnmappableCharacters::ucReplace);
  EXPECT_EQ(ReadRaw(path), "<a>\n  ok \xE7\xE3o\n  x?y ? z</a>");
  EXPECT_FALSE(controller_->Modified());
}

TEST_F(Controller, SaveAsAdoptsTheNewNameOnlyOnceTheTextIsWritten) {
  const std::string path = Loaded("<a>old</a>");
  const std::string unwritable = (root_ / "no-such-folder" / "x.xml").string();
  // The folder does not exist, so the write fails; the old name is kept and no event is raised.
  EXPECT_THROW(controller_->SaveAs("<a>new</a>", unwritable), vexo::Exception);
  EXPECT_EQ(controller_->FileName(), path);
  EXPECT_TRUE(recorder_.log.empty());

  const std::string other = (root_ / "other.xml").string();
  controller_->Modify();
  recorder_.log.clear();
  controller_->SaveAs("<a>new</a>", other);
  EXPECT_EQ(controller_->FileName(), other);
  EXPECT_EQ(ReadRaw(other), "<a>new</a>");
  EXPECT_EQ(ReadRaw(path), "<a>old</a>");
  // After a successful write the controller adopts the new name, leaves the old file untouched and
  // reports the new name in StateChange.
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"FileSave [sfAberto]", "StateChange [sfAberto]"}));
  EXPECT_EQ(recorder_.lastStateName, other);
}

TEST_F(Controller, SavingKeepsTheFilesPermissionsAndWritesThroughALink) {
  const std::string real = File("real.xml", "<a>old</a>");
  // Mode 0640 must survive the save.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  const fs::path link = root_ / "link.xml";
  fs::create_symlink(real, link);
  controller_->LoadFromFile(link.string());
  controller_->Save("<a>new</a>");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadRaw(real), "<a>new</a>");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (const auto& entry : fs::directory_iterator(root_))  // no temporary file is left beside it
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// A link that names no file yet: the file it names is made, and the link stays.
TEST_F(Controller, SavingAsALinkThatNamesNothingMakesTheFileItNames) {
  controller_->LoadFromFile(File("a.xml", "<a>old</a>"));
  const fs::path link = root_ / "pendente.xml";
  // The link's target is relative, so it resolves inside the link's own folder.
  fs::create_symlink("feito.xml", link);
  controller_->SaveAs("<a>new</a>", link.string());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadRaw((root_ / "feito.xml").string()), "<a>new</a>");
  EXPECT_EQ(controller_->FileName(), link.string());
}

// ---- validation ----------------------------------------------------------------------------------

TEST_F(Controller, TextThatIsNotWellFormedGivesItsErrorsAndNoBoundFile) {
  Loaded();
  // Text that is not well formed gives ValidXml false, no bound file and only error findings,
  // while the flags go from validating to validated and invalid.
  ValidateText("<ans:mensagemTISS>\n<a></b>");
  ASSERT_EQ(recorder_.validations.size(), 1u);
  const TValidateArgs& run = LastRun();
  EXPECT_FALSE(run.ValidXml());
  EXPECT_EQ(run.ArquivoTiss(), nullptr);
  ASSERT_FALSE(run.ValidationMessages().empty());
  for (const auto& finding : run.ValidationMessages()) EXPECT_EQ(finding->MsgType(), vexo::xml::mtError);
  EXPECT_EQ(recorder_.log, (std::vector<std::string>{"StateChange [sfAberto,sfValidando]",
                                                     "Validate [sfAberto,sfValidando,sfValidado,sfInvalido]",
                                                     "StateChange [sfAberto,sfValidado,sfInvalido]"}));
  EXPECT_EQ(controller_->VersaoTiss(), "");
}

// The tree reader takes an unbound prefix that libxml2 refuses; the schema check that gives libxml2's
// verdict runs late in the run, so the text must end as one that is not well formed whether the file
// was bound and checked first or its header already failed.
TEST_F(Controller, ATextOnlyLibxml2RefusesEndsAsNotWellFormedWhereverTheRunIsThen) {
  std::string lote = vexo::xml::ReadAnsiFile(kValidLote);
  const size_t hash = lote.find("<ans:hash>");
  ASSERT_NE(hash, std::string::npos);
  // The unbound prefix is inserted before the hash element. The second text also carries an
  // unsupported version, so its header fails before the schema check.
  lote.insert(hash, "<q:extra/>");
  std::string badVersion = lote;
  badVersion.replace(badVersion.find("3.00.01"), 7, "9.99.99");
  Loaded();
  for (const std::string& text : {lote, badVersion}) {
    recorder_.validations.clear();
    ValidateText(text);
    ASSERT_EQ(recorder_.validations.size(), 1u);
    const TValidateArgs& run = LastRun();
    EXPECT_FALSE(run.ValidXml());
    EXPECT_EQ(run.ArquivoTiss(), nullptr);
    // Both texts end with the single libxml2 error and nothing else.
    ASSERT_EQ(run.ValidationMessages().size(), 1u);
    EXPECT_EQ(run.ValidationMessages()[0]->MsgType(), vexo::xml::mtError);
    EXPECT_NE(run.ValidationMessages()[0]->Reason().find("Namespace prefix q on extra is not defined"),
              std::string::npos)
        << run.ValidationMessages()[0]->Reason();
    EXPECT_EQ(controller_->VersaoTiss(), "");
    EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto, sfValidado, sfInvalido}));
  }
}

TEST_F(Controller, AValidLoteEndsWithTheSuccessFinding) {
  Loaded();
  // With the provider cleared, RegisterValidationNames supplies the program's own names, so every
  // validation is enabled.
  TConfig::SetValidationNamesProvider(nullptr);
  RegisterValidationNames();
  ValidateText(vexo::xml::ReadAnsiFile(kValidLote), TConfig::GetEnabledValidations());
  const TValidateArgs& run = LastRun();
  EXPECT_TRUE(run.ValidXml());
  ASSERT_NE(run.ArquivoTiss(), nullptr);
  EXPECT_EQ(run.ArquivoTiss()->Versao(), "3.00.01");
  ASSERT_FALSE(run.ValidationMessages().empty());
  for (const auto& finding : run.ValidationMessages())
    EXPECT_NE(finding->MsgType(), vexo::xml::mtError) << finding->Msg();
  // The success finding comes last.
  EXPECT_EQ(run.ValidationMessages().back()->Reason(), kValidoTexto);
  EXPECT_EQ(run.ValidationMessages().back()->MsgType(), vexo::xml::mtSuccess);
  EXPECT_EQ(controller_->VersaoTiss(), "3.00.01");
  EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto, sfValidado, sfValido}));
}

// The editor's text may hold characters the code page lacks. A fix writes the document anew: in
// values they become character references, which the save takes; in a comment no reference can stand
// for them, so the fixed text keeps them and the save refuses it as it refuses any such text.
TEST_F(Controller, AFixKeepsCharactersTheCodePageLacksAndTheSaveRefusesThoseOnlyAReferenceCouldHold) {
  const std::string path = Loaded();
  std::string text = vexo::xml::ReadAnsiFile(kValidLote);
  text.replace(text.find("Clinica Sol"), 11, "Clinica \u4E2D");
  const size_t hash = text.find("<ans:hash>") + std::string("<ans:hash>").size();
  // The 32 hash characters are overwritten so the run reports a hash error; the loop below takes
  // the first error that offers a solver.
  text.replace(hash, 32, std::string(32, '0'));
  for (const bool withComment : {false, true}) {
    SCOPED_TRACE(withComment ? "character in a comment" : "character in a value");
    std::string edited = text;
    if (withComment) edited.insert(edited.find("<ans:prestadorParaOperadora>"), "<!-- \u2713 -->");
    ValidateText(edited);
    std::shared_ptr<vexo::xml::ISolver> fix;
    for (const auto& finding : LastRun().ValidationMessages())
      if (finding->MsgType() == vexo::xml::mtError && !finding->Solvers().empty()) fix = finding->Solvers().front();
    ASSERT_NE(fix, nullptr);
    const std::string solved = fix->SolvedXml();
    // The solver's output writes the value's character as a hexadecimal character reference.
    EXPECT_NE(solved.find("Clinica &#x4E2D;"), std::string::npos);
    if (withComment) {
      EXPECT_NE(solved.find("<!-- \u2713 -->"), std::string::npos);
      // Inside the comment the character stays as it is, so the save refuses the solved text.
      EXPECT_THROW(controller_->Save(solved), EUnmappableCharacter);
    } else {
      controller_->Save(solved);
      EXPECT_NE(ReadRaw(path).find("Clinica &#x4E2D;"), std::string::npos);
    }
  }
}

TEST_F(Controller, FileLevelProblemsBecomeOneErrorWithoutPosition) {
  struct Case {
    const char* what;
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"unsupported version",
       "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
       "<ans:versaoPadrao>9.99.99</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>",
       "Versão 9.99.99 do TISS não suportada."},
      {"unrecognised root", "<ans:outraCoisa xmlns:ans=\"x\"/>",
       "O elemento raíz <outraCoisa> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
  };
  Loaded();
  for (const auto& c : cases) {
    recorder_.validations.clear();
    ValidateText(c.text);
    ASSERT_EQ(recorder_.validations.size(), 1u) << c.what;
    const TValidateArgs& run = LastRun();
    EXPECT_TRUE(run.ValidXml()) << c.what;
    EXPECT_EQ(run.ArquivoTiss(), nullptr) << c.what;
    ASSERT_EQ(run.ValidationMessages().size(), 1u) << c.what;
    const auto& finding = *run.ValidationMessages()[0];
    EXPECT_EQ(finding.MsgType(), vexo::xml::mtError) << c.what;
    EXPECT_EQ(finding.Reason(), c.reason) << c.what;
    EXPECT_EQ(finding.Line(), 0) << c.what;
    EXPECT_EQ(finding.Msg(), c.reason) << c.what;
    EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto, sfValidado, sfInvalido})) << c.what;
    EXPECT_EQ(controller_->VersaoTiss(), "") << c.what;
  }
}

TEST_F(Controller, ValidateFromAnObserverOfTheSameRunDoesNothing) {
  Loaded();
  int nested = 0;
  auto again = [this, &nested] {
    ++nested;
    controller_->Validate("<x/>", {});
  };
  controller_->Events().OnStateChange().Attach([&again](TStateChangeArgs&) { again(); });
  controller_->Events().OnValidate().Attach([&again](TValidateArgs&) { again(); });
  ValidateText("<a></b>");
  // A nested call is attempted from each event of the run: two StateChange events and one Validate
  // event make 3 calls. None of them starts a second run.
  EXPECT_EQ(nested, 3);
  EXPECT_EQ(recorder_.validations.size(), 1u);
  EXPECT_FALSE(controller_->FileStateFlags().Contains(sfValidando));
}

TEST_F(Controller, AnUnexpectedFailureOfAnObserverIsReportedAsFatalAndRaisedAgain) {
  Loaded();
  int calls = 0;
  // The first Validate observer throws. The controller then delivers a second Validate whose only
  // finding is fatal, and throws the exception again.
  controller_->Events().OnValidate().Attach([&calls](TValidateArgs&) {
    if (++calls == 1) throw std::runtime_error("observador quebrou");
  });
  EXPECT_THROW(ValidateText(vexo::xml::ReadAnsiFile(kValidLote)), std::runtime_error);
  // Recorder was attached before the throwing observer, so it saw both the original run and the
  // fatal report.
  ASSERT_EQ(recorder_.validations.size(), 2u);
  const TValidateArgs& run = LastRun();
  EXPECT_TRUE(run.ValidXml());
  EXPECT_EQ(run.ArquivoTiss(), nullptr);
  ASSERT_EQ(run.ValidationMessages().size(), 1u);
  const auto& finding = *run.ValidationMessages()[0];
  EXPECT_EQ(finding.MsgType(), vexo::xml::mtFatal);
  EXPECT_EQ(finding.Line(), 0);
  EXPECT_EQ(finding.Reason(),
            "Ocorreu um erro não identificado. Favor entrar em contato relatando o ocorrido através do email "
            "suporte@brevinor.com.br.\r\nDetalhe do erro: observador quebrou");
  // The run's end ran: not validating, only one outcome, and the next run is not refused.
  EXPECT_EQ(controller_->FileStateFlags(), (TFileStateFlags{sfAberto, sfValidado, sfInvalido}));
  EXPECT_EQ(recorder_.log.back(), "StateChange [sfAberto,sfValidado,sfInvalido]");
  // The next run is accepted after the failure.
  ValidateText("<a/>");
  EXPECT_EQ(recorder_.validations.size(), 3u);
}

TEST_F(Controller, ATissFailureOfAnObserverIsAnErrorFindingForABoundFileAndFatalForABrokenText) {
  Loaded();
  int calls = 0;
  controller_->Events().OnValidate().Attach([&calls](TValidateArgs&) {
    // A TISS exception from an observer becomes an error finding when a file is bound, with
    // nothing thrown and the version kept. For a broken text it becomes a fatal finding and is
    // thrown again.
    if (++calls == 1) throw vexo::tiss::ESchemaNotFound("x.xsd");
  });
  EXPECT_NO_THROW(ValidateText(vexo::xml::ReadAnsiFile(kValidLote)));
  ASSERT_EQ(recorder_.validations.size(), 2u);
  EXPECT_EQ(Reasons(LastRun().ValidationMessages()), std::vector<std::string>{"Schema file x.xsd not found"});
  EXPECT_EQ(LastRun().ValidationMessages()[0]->MsgType(), vexo::xml::mtError);
  EXPECT_EQ(controller_->VersaoTiss(), "3.00.01");

  calls = 0;
  recorder_.validations.clear();
  EXPECT_THROW(ValidateText("<a></b>"), vexo::tiss::ESchemaNotFound);
  ASSERT_EQ(recorder_.validations.size(), 2u);
  EXPECT_EQ(LastRun().ValidationMessages()[0]->MsgType(), vexo::xml::mtFatal);
}

// ---- the first run of an opened file -------------------------------------------------------------

// What a load and one validation told the observers.
struct OpenedRun {
  std::vector<std::string> log;
  std::vector<std::string> reasons;
  bool validXml = false;
  std::string boundVersion;
  std::string versaoTiss;

  // The default equality compares every field, so any difference in events, findings or version
  // fails the comparison.
  bool operator==(const OpenedRun&) const = default;
};

// This prints an OpenedRun readably when a comparison fails.
void PrintTo(const OpenedRun& run, std::ostream* os) {
  for (const auto& line : run.log) *os << line << "; ";
  *os << run.reasons.size() << " findings, valid XML " << run.validXml << ", bound " << run.boundVersion
      << ", version " << run.versaoTiss;
}

class FirstRun : public Controller {
protected:
  enum class Call { TheTextTaken, ItsTextInPlace, AnotherText };

  // Loads the file and validates as the window does: the text its observer took (moved out of the event),
  // the same text read in place, or another text.
  OpenedRun LoadAndValidate(const std::string& path, bool whileOpening, Call call, const std::string& other) {
    auto controller = TQuelvarController::Create();
    controller->SetSchemaTissPath(QUELVAR_SHARED_DIR "/tiss-schemas");
    controller->SetTussDatabasePath(QUELVAR_TUSS_DB);
    // With whileOpening the load itself starts the run, which then goes on while the observers
    // handle FileOpen.
    controller->SetValidateWhileOpening(whileOpening);
    Recorder recorder;
    recorder.AttachTo(*controller);
    std::string taken;
    // This observer is attached after Recorder, so it moves the content out only once Recorder has
    // copied it; the check below confirms both saw the same text.
    controller->Events().OnFileOpen().Attach([&taken](TFileOpenArgs& args) { taken = args.TakeContent(); });
    controller->LoadFromFile(path);
    EXPECT_EQ(taken, recorder.openedContent);
    const std::vector<std::string> enabled = TConfig::GetEnabledValidations();
    switch (call) {
      case Call::TheTextTaken: controller->Validate(std::move(taken), enabled); break;
      // The view refers to taken, which lives until this call returns.
      case Call::ItsTextInPlace: controller->ValidateText(std::string_view(taken), enabled); break;
      case Call::AnotherText: controller->Validate(other, enabled); break;
    }
    OpenedRun run;
    run.log = recorder.log;
    EXPECT_EQ(recorder.validations.size(), 1u);
    // An empty list would make back() invalid, so the run is returned with only its log.
    if (recorder.validations.empty()) return run;
    const TValidateArgs& args = recorder.validations.back();
    run.reasons = Reasons(args.ValidationMessages());
    run.validXml = args.ValidXml();
    // "none" marks a run that bound no file.
    run.boundVersion = args.ArquivoTiss() ? args.ArquivoTiss()->Versao() : "none";
    run.versaoTiss = controller->VersaoTiss();
    return run;
  }
};

// The run that starts as the file is read and goes on while the observers take the text tells them
// exactly what a run started by Validate tells them, for every way a run ends; given another text, the
// run is of that text.
TEST_F(FirstRun, TellsTheObserversWhatARunOfItsOwnTells) {
  TConfig::SetValidationNamesProvider(nullptr);
  RegisterValidationNames();
  const std::string lote = vexo::xml::ReadAnsiFile(kValidLote);
  std::string refusedByLibxml2 = lote;
  refusedByLibxml2.insert(refusedByLibxml2.find("<ans:hash>"), "<q:extra/>");
  std::string badVersion = lote;
  badVersion.replace(badVersion.find("3.00.01"), 7, "9.99.99");
  std::string wrongHash = lote;
  const size_t hash = wrongHash.find("<ans:hash>") + std::string("<ans:hash>").size();
  wrongHash.replace(hash, 32, std::string(32, '0'));
  const std::vector<std::pair<const char*, std::string>> files = {
      {"valid lote", lote},
      {"lote with an error", wrongHash},
      {"not well formed", "<ans:mensagemTISS>\n<a></b>"},
      {"refused by libxml2 only", refusedByLibxml2},
      {"unsupported version", badVersion},
      {"empty", ""},
  };
  for (const auto& [what, text] : files) {
    // The text is written in the code page, so the load reads the same text back.
    const std::string path = File("first.xml", vexo::xml::Utf8ToAnsi(text));
    for (const Call call : {Call::TheTextTaken, Call::ItsTextInPlace, Call::AnotherText}) {
      SCOPED_TRACE(std::string(what) + ", call " + std::to_string(static_cast<int>(call)));
      // The other text is the valid lote, except for the lote itself, which gets the wrong-hash
      // text, so AnotherText always differs from the file's content.
      const std::string other = text == lote ? wrongHash : lote;
      const OpenedRun own = LoadAndValidate(path, false, call, other);
      // The same file and call with and without validation while opening must give identical
      // observations.
      EXPECT_EQ(LoadAndValidate(path, true, call, other), own);
      EXPECT_FALSE(own.reasons.empty());
    }
  }
}

TEST_F(FirstRun, IsWaitedForByAClosedOrFreedControllerAndNeverReusedByALaterRun) {
  const std::string path = File("first.xml", ReadRaw(kValidLote));
  controller_->SetValidateWhileOpening(true);
  controller_->LoadFromFile(path);
  // The close, and the reload after it, happen while the first opening run may still be going.
  controller_->CloseFile();
  controller_->LoadFromFile(path);
  const std::string text = recorder_.openedContent;
  controller_->ValidateText(text, {});
  ASSERT_EQ(recorder_.validations.size(), 1u);
  ASSERT_NE(LastRun().ArquivoTiss(), nullptr);
  const auto first = LastRun().ArquivoTiss();
  // The same text again is a run of its own: a file bound anew.
  controller_->ValidateText(text, {});
  ASSERT_EQ(recorder_.validations.size(), 2u);
  ASSERT_NE(LastRun().ArquivoTiss(), nullptr);
  // A second run of the same text binds a new file instead of reusing the earlier one.
  EXPECT_NE(LastRun().ArquivoTiss(), first);
  EXPECT_EQ(Reasons(LastRun().ValidationMessages()), Reasons(recorder_.validations[0].ValidationMessages()));

  auto freed = TQuelvarController::Create();
  freed->SetSchemaTissPath(QUELVAR_SHARED_DIR "/tiss-schemas");
  freed->SetTussDatabasePath(QUELVAR_TUSS_DB);
  freed->SetValidateWhileOpening(true);
  freed->LoadFromFile(path);
  // The controller is destroyed right after a load that started a run.
  freed.reset();
}

// ---- the findings a run delivers -----------------------------------------------------------------

class StubRule : public vexo::tiss::validation::TValidation {
public:
  // StubRule is a validation with only a name and a required flag, and it uses the name as its
  // description.
  StubRule(std::string name, bool required) : name_(std::move(name)), required_(required) {}
  std::string Name() const override { return name_; }
  std::string Description() const override { return name_; }
  bool Required() const override { return required_; }

private:
  std::string name_;
  bool required_;
};

TEST(RetainFindings, KeepsOtherFindingsEnabledAndRequiredRulesAndCountsTheRest) {
  using vexo::tiss::validation::TValidation;
  using vexo::tiss::validation::TValidationMessage;
  auto optional = TValidation::Create<StubRule>("tiss.a.opcional", false);
  auto enabledRule = TValidation::Create<StubRule>("tiss.a.ligada", false);
  auto required = TValidation::Create<StubRule>("tiss.a.obrigatoria", true);
  // The list holds a plain message, findings of an optional rule, an enabled rule and a required
  // rule, and an existing count of 7 set-aside messages.
  const TXmlMessages findings = {
      vexo::xml::TXmlMessage::CreateWarn("plain", "", 1, 1, 0),
      TValidationMessage::CreateSuccess(optional.get(), "off 1", "", 0, 0, 0),
      TValidationMessage::CreateSuccess(enabledRule.get(), "on", "", 0, 0, 0),
      TValidationMessage::CreateWarn(required.get(), "required", "", 0, 0, 0),
      TValidationMessage::CreateError(optional.get(), "off 2", "", 0, 0, 0),
      THasIgnoredMessages::Create(7),  // a validation finding without a validation is kept
  };
  struct Case {
    const char* what;
    std::vector<std::string> enabled;
    std::vector<std::string> reasons;
  };
  const std::string ignoredTwo = "2 mensagens foram ignoradas.\r\nAs mensagens de validações desativadas não estão "
                                 "sendo exibidas.";
  const std::string ignoredThree = "3 mensagens foram ignoradas.\r\nAs mensagens de validações desativadas não "
                                   "estão sendo exibidas.";
  const std::string ignoredSeven = "7 mensagens foram ignoradas.\r\nAs mensagens de validações desativadas não "
                                   "estão sendo exibidas.";
  // With one rule enabled, the optional rule's two findings are dropped and counted, so a count of
  // 2 is appended before the success finding. With none enabled, the finding "on" is dropped too,
  // giving 3. The required rule and the existing count of 7 are always kept.
  const std::vector<Case> cases = {
      {"one enabled", {"tiss.a.ligada"}, {"plain", "on", "required", ignoredSeven, ignoredTwo, kValidoTexto}},
      {"none enabled", {}, {"plain", "required", ignoredSeven, ignoredThree, kValidoTexto}},
      {"names compare exactly", {"TISS.A.LIGADA", "tiss.a", "tiss.a.ligada "},
       {"plain", "required", ignoredSeven, ignoredThree, kValidoTexto}},
  };
  for (const auto& c : cases) {
    const TRetainedFindings result = RetainFindings(findings, &c.enabled);
    EXPECT_FALSE(result.HasErrors) << c.what;
    EXPECT_EQ(Reasons(result.Findings), c.reasons) << c.what;
  }

  // An enabled error: nothing is appended, not even the count of the set-aside findings.
  const std::vector<std::string> all = {"tiss.a.opcional", "tiss.a.ligada"};
  const std::vector<std::string> none;
  // Enabling the optional rule lets its error through, so HasErrors is set and neither a count nor
  // a success finding is appended.
  TRetainedFindings withError = RetainFindings(findings, &all);
  EXPECT_TRUE(withError.HasErrors);
  EXPECT_EQ(Reasons(withError.Findings),
            (std::vector<std::string>{"plain", "off 1", "on", "required", "off 2", ignoredSeven}));
  // A fatal finding counts as an error, and the dropped success is not counted.
  withError = RetainFindings({vexo::xml::TXmlMessage::Create(vexo::xml::mtFatal, "f", "", 0, 0, 0),
                              TValidationMessage::CreateSuccess(optional.get(), "off", "", 0, 0, 0)},
                             &none);
  EXPECT_TRUE(withError.HasErrors);
  EXPECT_EQ(Reasons(withError.Findings), std::vector<std::string>{"f"});
}

TEST(RetainFindings, CountOfSetAsideFindingsIsSingularForOneAndGroupedAboveAThousand) {
  EXPECT_EQ(THasIgnoredMessages(1).Reason(),
            "1 mensagem foi ignorada.\r\nAs mensagens de validações desativadas não estão sendo exibidas.");
  // Above a thousand the count is grouped with a dot: 12345 becomes "12.345".
  EXPECT_EQ(THasIgnoredMessages(12345).Reason(),
            "12.345 mensagens foram ignoradas.\r\nAs mensagens de validações desativadas não estão sendo exibidas.");
  const THasIgnoredMessages count(2);
  EXPECT_EQ(count.MsgType(), vexo::xml::mtInformation);
  EXPECT_EQ(count.Line(), 0);
  EXPECT_EQ(count.SrcText(), "");
  // A count has no validation behind it, so asking for one throws.
  EXPECT_THROW(count.Validation(), vexo::tiss::EValidationNotDefinedInMessageException);
  const TValidTissFile valid;
  EXPECT_EQ(valid.MsgType(), vexo::xml::mtSuccess);
  EXPECT_EQ(valid.Msg(), kValidoTexto);
}

TEST_F(Controller, TheDefaultSettingsEnableEveryValidationOfTheProgram) {
  RegisterValidationNames();
  const std::vector<std::string> names = TConfig::Load().EnabledValidations();
  // The program registers 133 names, and the list starts and ends with the two names checked
  // below.
  ASSERT_EQ(names.size(), 133u);
  EXPECT_EQ(names.front(), "tiss.mensagem");
  EXPECT_EQ(names.back(), "tiss.qualidade.hash");
}

// ---- the registry of open files ------------------------------------------------------------------

class Manager : public test::SettingsTest {
protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    manager_.AtachObserver([this](bool removed, const std::shared_ptr<IQuelvarController>& controller) {
      // The log records each notification and names the controller involved.
      log_.push_back(std::string(removed ? "removed " : "added ") + (controller == a_ ? "a" : "b"));
    });
  }

  TControllerManager manager_;
  std::shared_ptr<IQuelvarController> a_ = TQuelvarController::Create();
  std::shared_ptr<IQuelvarController> b_ = TQuelvarController::Create();
  std::vector<std::string> log_;
};

TEST_F(Manager, RegistersByExactNameAndTellsItsObservers) {
  manager_.AddController("/f/b.xml", a_);
  manager_.AddController("/f/a.xml", b_);
  EXPECT_EQ(manager_.Count(), 2);
  EXPECT_TRUE(manager_.Contains("/f/a.xml"));
  EXPECT_FALSE(manager_.Contains("/f/A.xml"));
  // Here b_, registered as /f/a.xml, comes first.
  EXPECT_EQ(manager_.GetController(0), b_);  // the registry's own order, not the order of adding
  EXPECT_EQ(manager_.GetController(1), a_);
  EXPECT_THROW(manager_.GetController(2), vexo::EListIndexOutOfBounds);

  try {
    // A second controller under the same name, or the same controller under a second name, is
    // refused.
    manager_.AddController("/f/a.xml", TQuelvarController::Create());
    FAIL() << "no exception";
  } catch (const EDuplicateController& e) {
    EXPECT_EQ(e.Message(), "Duplicates filename not allowed.");
  }
  try {
    manager_.AddController("/f/c.xml", a_);
    FAIL() << "no exception";
  } catch (const EDuplicateController& e) {
    EXPECT_EQ(e.Message(), "Duplicates controllers not allowed.");
  }

  // Extracting removes the entry, notifies the observers and returns the controller; extracting
  // again returns null.
  EXPECT_EQ(manager_.ExtractController("/f/b.xml"), a_);
  EXPECT_EQ(manager_.ExtractController("/f/b.xml"), nullptr);
  manager_.RemoveController("/f/a.xml");
  EXPECT_EQ(manager_.Count(), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"added a", "added b", "removed a", "removed b"}));
}

TEST_F(Manager, RenamingMovesTheControllerWithoutTellingObservers) {
  manager_.AddController("/f/a.xml", a_);
  manager_.AddController("/f/b.xml", b_);
  log_.clear();
  // The rename itself notifies no one; the log's entries come from the extract, the add and the
  // final extract.
  manager_.UpdateFileName("/f/a.xml", "/f/c.xml");
  EXPECT_FALSE(manager_.Contains("/f/a.xml"));
  EXPECT_EQ(manager_.ExtractController("/f/c.xml"), a_);
  manager_.AddController("/f/a.xml", a_);
  // Renaming onto a name already taken is refused, and the other entry is left in place.
  EXPECT_THROW(manager_.UpdateFileName("/f/a.xml", "/f/b.xml"), EDuplicateController);
  EXPECT_EQ(manager_.ExtractController("/f/b.xml"), b_);  // the other controller is still there
  // Renaming a name that is not registered does nothing.
  manager_.UpdateFileName("/f/none.xml", "/f/d.xml");
  EXPECT_FALSE(manager_.Contains("/f/d.xml"));
  EXPECT_EQ(log_, (std::vector<std::string>{"removed a", "added a", "removed b"}));
}

TEST_F(Manager, ADetachedObserverIsNoLongerToldEvenWhenDetachedWhileBeingCalled) {
  TObserverId self = 0;
  int calls = 0;
  // self is captured by reference and assigned before any add, so the observer detaches itself on
  // its first call and misses the second add.
  self = manager_.AtachObserver([&](bool, const std::shared_ptr<IQuelvarController>&) {
    ++calls;
    manager_.DetachObserver(self);
  });
  manager_.AddController("/f/a.xml", a_);
  manager_.AddController("/f/b.xml", b_);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(Manager, AFailedLoadLeavesNothingRegistered) {
  const std::string missing = (root_ / "missing.xml").string();
  // A failed load adds the controller, then removes it again with notifications, and leaves it
  // without a file.
  EXPECT_THROW(manager_.AddControllerAndLoad(missing, a_), EFileNotFound);
  EXPECT_FALSE(manager_.Contains(missing));
  EXPECT_EQ(manager_.Count(), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"added a", "removed a"}));
  EXPECT_EQ(a_->FileName(), "");

  const std::string present = (root_ / "present.xml").string();
  WriteRaw(present, "<a/>");
  manager_.AddControllerAndLoad(present, a_);
  EXPECT_TRUE(manager_.Contains(present));
  EXPECT_EQ(a_->FileName(), present);
}

}  // namespace
}  // namespace quelvar
