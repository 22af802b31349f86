#include "app/core/controller.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <future>
#include <mutex>
#include <unordered_set>

#include "app/core/atomicwrite.h"
#include "app/core/config.h"
#include "app/core/constantes.h"
#include "app/core/errosarquivo.h"
#include "app/core/exceptions.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/core/numbers.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/tuss.h"
#include "tiss/validation/validator.h"
#include "xml/codec.h"
#include "xml/utf16.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

using vexo::tiss::ETissException;
using vexo::tiss::IArquivoTiss;
using vexo::xml::TXmlMessage;
using vexo::xml::TXmlMessages;

const char* const kSupportEmail = "suporte@brevinor.com.br";

// The settings' default list is every validation of the program; registered before main runs, so the
// first load of the settings already sees it.
[[maybe_unused]] const bool kValidationNamesRegistered = (RegisterValidationNames(), true);

std::string UnmappableText(const std::string& character, int64_t line, int64_t column, int64_t count) {
  char code[16];
  char32_t cp = 0;
  size_t i = 0;
  vexo::xml::DecodeUtf8(character, i, cp);
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string text = "O caractere \"" + character + "\" (" + code + ") da linha " + std::to_string(line) +
                     ", coluna " + std::to_string(column) + ", não pode ser gravado na codificação Windows-1252.";
  if (count > 1) text += " O texto tem " + vexo::tiss::CountText(count) + " caracteres nessa situação.";
  return text;
}

// The first character of a text that the code page cannot hold, with its place, and how many there are.
EUnmappableCharacter UnmappableCharacterOf(const std::string& text) {
  size_t first = std::string::npos;
  char32_t firstCp = 0;
  int64_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t start = i;
    char32_t cp = 0;
    if (vexo::xml::DecodeUtf8(text, i, cp)) {
      bool replaced = false;
      vexo::xml::Utf8ToAnsi(std::string_view(text).substr(start, i - start), &replaced);
      if (!replaced) continue;
    }
    if (count++ == 0) {
      first = start;
      firstCp = cp;
    }
  }
  std::string character;
  vexo::xml::AppendUtf8(character, firstCp);
  const vexo::xml::LineIndex lines(text);
  const size_t offset = first == std::string::npos ? 0 : first;
  return EUnmappableCharacter(character, lines.LineOf(offset), lines.ColumnOf(offset), count);
}

std::string NotAFileText(const std::string& path, const char* kind) {
  return "\"" + path + "\" não é um arquivo comum: é " + kind + ".";
}

// The file's text; a file that cannot be read is told in the user's words, with the cause.
std::string ReadFileText(const std::string& path) {
  try {
    return vexo::xml::ReadAnsiFile(path);
  } catch (const vexo::Exception&) {
    // The reader says only that it failed: the cause is asked of the system again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int cause = fd < 0 ? errno : EIO;
    if (fd >= 0) ::close(fd);
    throw EQuelvarException(TextoFalhaLeitura(path, cause));
  }
}

bool IsError(vexo::xml::TMessageType type) { return type == vexo::xml::mtError || type == vexo::xml::mtFatal; }


// One run at a time, whichever thread asks: two large files are never held in memory at once by runs.
std::mutex& RunsMutex() {
  static std::mutex mutex;
  return mutex;
}

TXmlMessages RunValidator(const std::shared_ptr<IArquivoTiss>& AArquivoTiss, const std::string& ASchemaTissPath,
                          const std::string& ATussPath) {
  const std::string schema = vexo::tiss::validation::SchemaFileName(ASchemaTissPath, AArquivoTiss->TipoArquivo(),
                                                                     AArquivoTiss->Versao());
  // A new connection for every run, opened at its first look-up.
  auto tuss = std::make_shared<vexo::tiss::validation::TTussDatabase>(ATussPath);
  vexo::tiss::validation::TTissValidator validator(AArquivoTiss, schema, tuss);
  const auto messages = validator.Validate();
  TXmlMessages findings;
  findings.reserve(static_cast<size_t>(messages->Count()));
  for (auto& message : messages->TakeItems()) findings.push_back(std::move(message));
  return findings;
}


}  // namespace

struct TQuelvarController::TRunOutcome {
  std::shared_ptr<vexo::xml::TXml> Xml;
  // Found not well formed: the findings are Xml's errors.
  bool NotWellFormed = false;
  // Passed the well-formedness check at the start.
  bool WellFormed = false;
  std::shared_ptr<IArquivoTiss> Arquivo;
  // The version of the bound file, even when a later step failed.
  std::string Versao;
  TXmlMessages Findings;
  std::exception_ptr Failure;
};

struct TQuelvarController::TFirstRun {
  // The text read, which the run reads too (not a copy).
  std::shared_ptr<std::string> Text;
  std::string SchemaTissPath;
  std::string TussPath;
  std::future<TRunOutcome> Outcome;
};

// ---- exceptions and findings -----------------------------------------------------------------------

EUnmappableCharacter::EUnmappableCharacter(std::string ACharacter, int64_t ALine, int64_t AColumn, int64_t ACount)
    : EQuelvarException(UnmappableText(ACharacter, ALine, AColumn, ACount)),
      FCharacter(std::move(ACharacter)),
      FLine(ALine),
      FColumn(AColumn),
      FCount(ACount) {}

THasIgnoredMessages::THasIgnoredMessages(int64_t ACount)
    : TXmlMessage(vexo::xml::mtInformation,
                  vexo::tiss::CountText(ACount) +
                      (ACount == 1 ? " mensagem foi ignorada." : " mensagens foram ignoradas.") +
                      "\r\nAs mensagens de validações desativadas não estão sendo exibidas.",
                  "", 0, 0, 0) {}

std::shared_ptr<THasIgnoredMessages> THasIgnoredMessages::Create(int64_t ACount) {
  return std::make_shared<THasIgnoredMessages>(ACount);
}

std::shared_ptr<vexo::tiss::validation::IValidationIdentity> THasIgnoredMessages::Validation() const {
  throw vexo::tiss::EValidationNotDefinedInMessageException("THasIgnoredMessages");
}

TValidTissFile::TValidTissFile()
    : TXmlMessage(vexo::xml::mtSuccess, "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.", "", 0, 0, 0) {}

std::shared_ptr<TValidTissFile> TValidTissFile::Create() { return std::make_shared<TValidTissFile>(); }

TRetainedFindings RetainFindings(const TXmlMessages& AFindings, const std::vector<std::string>* AEnabledValidations) {
  return RetainFindings(TXmlMessages(AFindings), AEnabledValidations);
}

TRetainedFindings RetainFindings(TXmlMessages&& AFindings, const std::vector<std::string>* AEnabledValidations) {
  std::unordered_set<std::string> enabled;
  if (AEnabledValidations) enabled.insert(AEnabledValidations->begin(), AEnabledValidations->end());

  TRetainedFindings result;
  int64_t ignored = 0;
  // The retained findings are moved to the front of the list, in order, which then becomes the result.
  size_t kept = 0;
  // Findings of one validation share its identity object and come one after another: the decision
  // for the last identity met is reused instead of asking its name again.
  std::shared_ptr<vexo::tiss::validation::IValidationIdentity> lastIdentity;
  bool lastKeep = true;
  for (auto& finding : AFindings) {
    bool keep = true;
    if (auto rule = vexo::tiss::validation::AsValidationMessage(*finding)) {
      std::shared_ptr<vexo::tiss::validation::IValidationIdentity> identity;
      try {
        identity = rule->Validation();
      } catch (const vexo::tiss::EValidationNotDefinedInMessageException&) {
        // a finding without a validation is not a rule's: it is kept
      }
      if (identity) {
        if (identity != lastIdentity) {
          lastKeep = identity->Required() || enabled.count(identity->Name()) != 0;
          lastIdentity = std::move(identity);
        }
        keep = lastKeep;
      }
    }
    if (!keep) {
      ++ignored;
      continue;
    }
    result.HasErrors = result.HasErrors || IsError(finding->MsgType());
    if (&AFindings[kept] != &finding) AFindings[kept] = std::move(finding);
    ++kept;
  }
  AFindings.resize(kept);
  result.Findings = std::move(AFindings);
  AFindings.clear();
  // With errors the set-aside count is not reported.
  if (!result.HasErrors) {
    result.Findings.reserve(result.Findings.size() + 2);  // the room the two need, not twice the list
    if (ignored > 0) result.Findings.push_back(THasIgnoredMessages::Create(ignored));
    result.Findings.push_back(TValidTissFile::Create());
  }
  return result;
}

void RegisterValidationNames() {
  TConfig::SetValidationNamesProvider([] {
    std::vector<std::string> names;
    for (const auto& identity : vexo::tiss::validation::TTissValidator::ValidationIdentities(true))
      names.push_back(identity->Name());
    return names;
  });
}

// ---- controller ----------------------------------------------------------------------------------

TQuelvarController::TQuelvarController() = default;

TQuelvarController::~TQuelvarController() = default;

std::shared_ptr<TQuelvarController> TQuelvarController::Create() { return std::make_shared<TQuelvarController>(); }

void TQuelvarController::NotifyStateChange() {
  TStateChangeArgs args(FFileName, FFileStateFlags);
  FEvents.OnStateChange().Notify(args);
}

void TQuelvarController::LoadFromFile(const std::string& AFileName) {
  if (AFileName == FFileName) return;
  switch (vexo::xml::FileKindOf(AFileName)) {
    case vexo::xml::TFileKind::Regular: break;
    case vexo::xml::TFileKind::Missing: throw EFileNotFound("O arquivo \"" + AFileName + "\" não existe.");
    // Only regular files are read: the others would fail, wait for a writer or never end.
    case vexo::xml::TFileKind::Directory: throw EFileNotFound(NotAFileText(AFileName, "uma pasta"));
    case vexo::xml::TFileKind::Device: throw EFileNotFound(NotAFileText(AFileName, "um dispositivo"));
    case vexo::xml::TFileKind::Fifo: throw EFileNotFound(NotAFileText(AFileName, "um pipe (FIFO)"));
    case vexo::xml::TFileKind::Socket: throw EFileNotFound(NotAFileText(AFileName, "um socket"));
    case vexo::xml::TFileKind::Other: throw EFileNotFound(NotAFileText(AFileName, "um arquivo especial"));
  }
  if (Loaded()) throw EAlreadyFileLoaded("Já existe um arquivo aberto. Feche-o antes para poder abrir outro.");

  // Read before adopting anything: a file that cannot be read leaves the controller empty.
  auto content = std::make_shared<std::string>(ReadFileText(AFileName));
  FFileName = AFileName;
  FVersaoTiss.clear();
  FFileStateFlags = {sfAberto};
  if (FValidateWhileOpening) {
    FFirstRun = std::make_unique<TFirstRun>();
    FFirstRun->Text = content;
    FFirstRun->SchemaTissPath = FSchemaTissPath;
    FFirstRun->TussPath = TussPath();
    FFirstRun->Outcome = std::async(std::launch::async, [text = std::shared_ptr<const std::string>(content),
                                                         schemas = FFirstRun->SchemaTissPath,
                                                         tuss = FFirstRun->TussPath]() mutable {
      const std::lock_guard<std::mutex> lock(RunsMutex());
      // Moved: the run lets go of the text once it has read it.
      return RunChecks(std::move(text), schemas, tuss);
    });
  }

  TFileOpenArgs args(FFileStateFlags, FFileName, std::move(content));
  FEvents.OnFileOpen().Notify(args);
  NotifyStateChange();
}

void TQuelvarController::CloseFile() {
  if (!Loaded()) throw EFileNotLoaded("Não é possível alterar o Xml, pois não tem arquivo carregado.");
  TFileCloseArgs args(FFileName, FFileStateFlags);
  FEvents.OnFileClose().Notify(args);
  if (!args.CanClose()) return;
  FFirstRun.reset();
  FFileName.clear();
  FVersaoTiss.clear();
  FFileStateFlags = {};
  NotifyStateChange();
}

void TQuelvarController::Modify() {
  if (!Loaded()) throw EFileNotLoaded("Não é possível alterar o Modified, pois não tem arquivo carregado.");
  if (FFileStateFlags.Contains(sfModificado)) return;
  FFileStateFlags.Include(sfModificado);
  NotifyStateChange();
}

void TQuelvarController::WriteFile(const std::string& APath, const std::string& AXml,
                                   TUnmappableCharacters AUnmappable) const {
  bool replaced = false;
  const std::string bytes = vexo::xml::Utf8ToAnsi(AXml, &replaced);
  if (replaced && AUnmappable == TUnmappableCharacters::ucRefuse) throw UnmappableCharacterOf(AXml);
  // The user's file: one made anew gets the permissions any program gives it, so colleagues may read it.
  WriteFileAtomically(APath, bytes, TNewFileMode::Usual);
}

void TQuelvarController::FinishSave(const std::string& AXml) {
  FFileStateFlags.Exclude(sfModificado);
  TFileSaveArgs args(FFileStateFlags, FFileName, AXml);
  FEvents.OnFileSave().Notify(args);
  NotifyStateChange();
}

void TQuelvarController::Save(const std::string& Xml, TUnmappableCharacters AUnmappable) {
  if (!Loaded()) throw EFileNotLoaded("Não é possível salvar o Xml, pois não tem arquivo carregado.");
  WriteFile(FFileName, Xml, AUnmappable);
  FinishSave(Xml);
}

void TQuelvarController::SaveAs(const std::string& Xml, const std::string& FileName,
                                TUnmappableCharacters AUnmappable) {
  if (!Loaded()) throw EFileNotLoaded("Não é possível salvar o Xml, pois não tem arquivo carregado.");
  // The new name is adopted only once the text is there: a failed write keeps the old name, which
  // still names the file the text came from.
  WriteFile(FileName, Xml, AUnmappable);
  FFileName = FileName;
  FinishSave(Xml);
}

// ---- validation ----------------------------------------------------------------------------------

void TQuelvarController::Validate(std::string Xml, const std::vector<std::string>& AEnabledValidations) {
  Validate(
      [this, &Xml] {
        if (!FirstRunRanOn(Xml)) return RunOf(std::make_shared<const std::string>(std::move(Xml)));
        { const std::string done = std::move(Xml); }
        return TakeFirstRun();
      },
      AEnabledValidations);
}

void TQuelvarController::ValidateText(std::string_view Xml, const std::vector<std::string>& AEnabledValidations) {
  Validate(
      [this, Xml] {
        if (!FirstRunRanOn(Xml)) return RunOf(std::make_shared<const std::string>(Xml));
        return TakeFirstRun();
      },
      AEnabledValidations);
}

void TQuelvarController::Validate(const std::function<TRunOutcome()>& ARun,
                                  const std::vector<std::string>& AEnabledValidations) {
  if (!Loaded()) throw EFileNotLoaded("Para validar um XML, é necessário ter um arquivo carregado.");
  if (FValidationInProgress) return;  // a call from an observer of this very run
  FValidationInProgress = true;

  std::exception_ptr failure;
  try {
    RunValidation(ARun, AEnabledValidations);
  } catch (...) {
    failure = std::current_exception();
  }
  // The end of every run, whatever happened: an exception of this last notification replaces the
  // run's own.
  FFileStateFlags.Exclude(sfValidando);
  try {
    NotifyStateChange();
  } catch (...) {
    FValidationInProgress = false;
    throw;
  }
  FValidationInProgress = false;
  if (failure) std::rethrow_exception(failure);
}

bool TQuelvarController::FirstRunRanOn(std::string_view AXml) const {
  return FFirstRun && *FFirstRun->Text == AXml && FFirstRun->SchemaTissPath == FSchemaTissPath &&
         FFirstRun->TussPath == TussPath();
}

TQuelvarController::TRunOutcome TQuelvarController::TakeFirstRun() {
  const std::unique_ptr<TFirstRun> first = std::move(FFirstRun);
  first->Text.reset();
  return first->Outcome.get();
}

TQuelvarController::TRunOutcome TQuelvarController::RunOf(std::shared_ptr<const std::string> AXml) {
  // A first run of another text (the text changed since it was read) is waited for and let go.
  FFirstRun.reset();
  const std::lock_guard<std::mutex> lock(RunsMutex());
  return RunChecks(std::move(AXml), FSchemaTissPath, TussPath());
}

// Holding RunsMutex.
TQuelvarController::TRunOutcome TQuelvarController::RunChecks(std::shared_ptr<const std::string> AXml,
                                                              const std::string& ASchemaTissPath,
                                                              const std::string& ATussPath) {
  TRunOutcome run;
  // The schema check reads the whole text and gives libxml2's verdict on well-formedness with it;
  // when it did not (it failed, or never ran), libxml2's own check settles it. A text found not well
  // formed only then ends the run as one found so at the start, whatever else happened on the way.
  const auto endedNotWellFormed = [&run]() {
    if (!run.Xml || !run.Xml->WellFormednessPending()) return false;
    run.Xml->SettleWellFormedness();
    if (run.Xml->XmlErrors().empty()) return false;
    run.NotWellFormed = true;
    run.Arquivo.reset();
    run.Findings.clear();
    return true;
  };
  try {
    run.Xml = vexo::xml::TXml::Create(std::move(AXml));
    // The run reads the text only through the checks; a large file's text goes once they are done.
    run.Xml->ReleaseTextOnceRead();
    run.Xml->ValidateDeferringWellFormedness();
    if (!run.Xml->XmlErrors().empty()) {
      run.NotWellFormed = true;
      return run;
    }
    run.WellFormed = true;
    try {
      {
        vexo::tiss::TArquivoTissFactory factory;
        run.Arquivo = factory.GetNewArquivoTiss(run.Xml);
      }
      run.Versao = run.Arquivo->Versao();
      run.Findings = RunValidator(run.Arquivo, ASchemaTissPath, ATussPath);
    } catch (...) {
      if (endedNotWellFormed()) return run;
      throw;
    }
    endedNotWellFormed();
  } catch (...) {
    run.Failure = std::current_exception();
  }
  return run;
}

void TQuelvarController::RunValidation(const std::function<TRunOutcome()>& ARun,
                                       const std::vector<std::string>& AEnabledValidations) {
  FVersaoTiss.clear();
  FFileStateFlags.Include(sfValidando);
  FFileStateFlags.Exclude(sfValidado);
  FFileStateFlags.Exclude(sfValido);
  FFileStateFlags.Exclude(sfInvalido);
  NotifyStateChange();

  // A file-level problem of the TISS layer is the user's file's problem only once the text is well
  // formed; while the findings of a broken text are delivered it is the program's.
  TRunOutcome run;
  try {
    run = ARun();
    FVersaoTiss = run.Versao;
    if (run.Failure) std::rethrow_exception(run.Failure);
    if (run.NotWellFormed) {
      FVersaoTiss.clear();
      FinishValidation(false, nullptr, &AEnabledValidations, run.Xml->XmlErrors());
      return;
    }
    FinishValidation(true, run.Arquivo, &AEnabledValidations, std::move(run.Findings));
  } catch (const ETissException& e) {
    if (!run.WellFormed) {
      ReportUnexpectedException(e.Message());
      throw;
    }
    ReportException(e.Message());
  } catch (const std::exception& e) {
    ReportUnexpectedException(e.what());
    throw;
  } catch (...) {
    ReportUnexpectedException("exceção de tipo desconhecido");
    throw;
  }
}

std::string TQuelvarController::TussPath() const {
  return FTussDatabasePath.empty() ? TConstantes::TussDatabaseFileName() : FTussDatabasePath;
}

void TQuelvarController::FinishValidation(bool AValidXml, const std::shared_ptr<IArquivoTiss>& AArquivoTiss,
                                          const std::vector<std::string>* AEnabledValidations,
                                          TXmlMessages AFindings) {
  TRetainedFindings retained = RetainFindings(std::move(AFindings), AEnabledValidations);
  // Both result flags are cleared first: a run finished a second time (an observer failed) must not
  // leave the first outcome standing beside the second.
  FFileStateFlags.Include(sfValidado);
  FFileStateFlags.Exclude(sfValido);
  FFileStateFlags.Exclude(sfInvalido);
  FFileStateFlags.Include(retained.HasErrors ? sfInvalido : sfValido);
  TValidateArgs args(FFileName, FFileStateFlags, AValidXml, AArquivoTiss, std::move(retained.Findings));
  FEvents.OnValidate().Notify(args);
}

void TQuelvarController::ReportException(const std::string& AMessage) {
  FinishValidation(true, nullptr, nullptr, {TXmlMessage::CreateError(AMessage, "", 0, 0, 0)});
}

void TQuelvarController::ReportUnexpectedException(const std::string& AMessage) {
  const std::string reason =
      std::string("Ocorreu um erro não identificado. Favor entrar em contato relatando o ocorrido através do email ") +
      kSupportEmail + ".\r\nDetalhe do erro: " + AMessage;
  FinishValidation(true, nullptr, nullptr, {TXmlMessage::Create(vexo::xml::mtFatal, reason, "", 0, 0, 0)});
}

// ---- controller manager --------------------------------------------------------------------------

TControllerManager::TControllerManager() = default;

void TControllerManager::NotifyObservers(bool ARemoved, const std::shared_ptr<IQuelvarController>& AController) {
  // A copy: an observer may detach itself or others while being called.
  const auto snapshot = FObservers;
  for (const auto& entry : snapshot) (*entry.second)(ARemoved, AController);
}

void TControllerManager::AddController(const std::string& Filename, std::shared_ptr<IQuelvarController> Controller) {
  if (FControllers.count(Filename) != 0) throw EDuplicateController("Duplicates filename not allowed.");
  for (const auto& entry : FControllers)
    if (entry.second == Controller) throw EDuplicateController("Duplicates controllers not allowed.");
  FControllers.emplace(Filename, Controller);
  NotifyObservers(false, Controller);
}

void TControllerManager::AddControllerAndLoad(const std::string& Filename,
                                              std::shared_ptr<IQuelvarController> Controller) {
  AddController(Filename, Controller);
  try {
    Controller->LoadFromFile(Filename);
  } catch (...) {
    auto it = FControllers.find(Filename);
    if (it != FControllers.end() && it->second == Controller) RemoveController(Filename);
    throw;
  }
}

std::shared_ptr<IQuelvarController> TControllerManager::ExtractController(const std::string& Filename) {
  auto it = FControllers.find(Filename);
  if (it == FControllers.end()) return nullptr;
  std::shared_ptr<IQuelvarController> controller = std::move(it->second);
  FControllers.erase(it);
  NotifyObservers(true, controller);
  return controller;
}

void TControllerManager::RemoveController(const std::string& Filename) { ExtractController(Filename); }

void TControllerManager::UpdateFileName(const std::string& OldFileName, const std::string& NewFileName) {
  if (OldFileName == NewFileName) return;
  auto it = FControllers.find(OldFileName);
  if (it == FControllers.end()) return;
  if (FControllers.count(NewFileName) != 0) throw EDuplicateController("Duplicates filename not allowed.");
  std::shared_ptr<IQuelvarController> controller = std::move(it->second);
  FControllers.erase(it);
  FControllers.emplace(NewFileName, std::move(controller));
}

std::shared_ptr<IQuelvarController> TControllerManager::GetController(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw vexo::EListIndexOutOfBounds("List index out of bounds (" + std::to_string(Index) + ")");
  return std::next(FControllers.begin(), Index)->second;
}

TObserverId TControllerManager::AtachObserver(TControllerManagerOperationProc Observer) {
  const TObserverId id = ++FLastId;
  FObservers.emplace_back(id, std::make_shared<const TControllerManagerOperationProc>(std::move(Observer)));
  return id;
}

void TControllerManager::DetachObserver(TObserverId Id) {
  FObservers.erase(std::remove_if(FObservers.begin(), FObservers.end(),
                                  [Id](const auto& entry) { return entry.first == Id; }),
                   FObservers.end());
}

}  // namespace quelvar
