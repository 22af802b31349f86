// One controller per open file, the registry of open files, and the two findings a controller adds
// to a run of its own.
//
// A controller owns the file's name, its state flags and the version found by the last run, reads and
// writes the file, and runs the validation pipeline: well-formedness, binding to the model of the
// file's version, the schema and rule validations, and the filtering of rule findings by the enabled
// validation names. It talks to its windows only through its five events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/events.h"
#include "app/core/interfaces.h"
#include "tiss/validation/validation.h"
#include "xml/message.h"

namespace quelvar {

// ---- the controller's own findings ---------------------------------------------------------------

// How many rule findings were set aside because their validations are switched off. It is a
// validation finding without a validation: Validation() raises EValidationNotDefinedInMessageException.
class THasIgnoredMessages : public vexo::xml::TXmlMessage, public virtual vexo::tiss::validation::IValidationMessage {
public:
  explicit THasIgnoredMessages(int64_t ACount);
  static std::shared_ptr<THasIgnoredMessages> Create(int64_t ACount);

  std::shared_ptr<vexo::tiss::validation::IValidationIdentity> Validation() const override;
};

// The success of a run that retained no error finding: "Arquivo válido!".
class TValidTissFile : public vexo::xml::TXmlMessage {
public:
  TValidTissFile();
  static std::shared_ptr<TValidTissFile> Create();
};

// What a finished run delivers, from all the findings it made: every finding that is not a rule's, and a
// rule's finding when its validation's name is enabled (exact, case-sensitive) or the validation is
// required. Without an error among them, the count of set-aside findings (when there are any) and the
// success finding follow. A null list enables nothing.
struct TRetainedFindings {
  vexo::xml::TXmlMessages Findings;
  bool HasErrors = false;  // an mtError or mtFatal finding was retained
};
TRetainedFindings RetainFindings(const vexo::xml::TXmlMessages& AFindings,
                                 const std::vector<std::string>* AEnabledValidations);
// The same, moving the retained findings out of AFindings (left empty) instead of sharing them.
TRetainedFindings RetainFindings(vexo::xml::TXmlMessages&& AFindings,
                                 const std::vector<std::string>* AEnabledValidations);

// Makes every validation of the program the default enabled list of the settings. Done once when the
// program starts (by this file's static initialiser); tests that reset the settings call it again.
void RegisterValidationNames();

// ---- the controller -------------------------------------------------------------------------------

class TQuelvarController : public IQuelvarController {
public:
  // No file, no flags, not validating.
  TQuelvarController();
  // Waits for a first run still going on (see SetValidateWhileOpening).
  ~TQuelvarController() override;
  static std::shared_ptr<TQuelvarController> Create();

  // The folder that holds the XSD files; set once by the creator.
  void SetSchemaTissPath(const std::string& Path) { FSchemaTissPath = Path; }
  const std::string& SchemaTissPath() const { return FSchemaTissPath; }
  // The TUSS database of the runs; empty (the default) stands for TConstantes::TussDatabaseFileName().
  void SetTussDatabasePath(const std::string& Path) { FTussDatabasePath = Path; }
  const std::string& TussDatabasePath() const { return FTussDatabasePath; }
  // Off by default. On, the first run of a file starts on a thread of its own as soon as its text is read,
  // while the observers of OnFileOpen take the text (a window taking tens of MB into its text control);
  // Validate given that same text as the first run after the open then waits for that run and reports it,
  // with the same events and findings as a run of its own. Given another text, it runs that text.
  void SetValidateWhileOpening(bool AValidate) { FValidateWhileOpening = AValidate; }

  void LoadFromFile(const std::string& AFileName) override;
  void CloseFile() override;
  std::string FileName() const override { return FFileName; }
  std::string VersaoTiss() const override { return FVersaoTiss; }
  bool Modified() const override { return FFileStateFlags.Contains(sfModificado); }
  void Modify() override;
  void Validate(std::string Xml, const std::vector<std::string>& AEnabledValidations) override;
  void ValidateText(std::string_view Xml, const std::vector<std::string>& AEnabledValidations) override;
  using IQuelvarController::Save;
  void Save(const std::string& Xml, TUnmappableCharacters AUnmappable) override;
  using IQuelvarController::SaveAs;
  void SaveAs(const std::string& Xml, const std::string& FileName, TUnmappableCharacters AUnmappable) override;
  TValidatorEvents& Events() override { return FEvents; }
  TFileStateFlags FileStateFlags() const override { return FFileStateFlags; }

private:
  bool Loaded() const { return FFileStateFlags.Contains(sfAberto); }
  void NotifyStateChange();
  void WriteFile(const std::string& APath, const std::string& AXml, TUnmappableCharacters AUnmappable) const;
  void FinishSave(const std::string& AXml);

  struct TRunOutcome;
  struct TFirstRun;
  // What the checks of a text find, worked out without telling anyone (on any thread).
  static TRunOutcome RunChecks(std::shared_ptr<const std::string> AXml, const std::string& ASchemaTissPath,
                               const std::string& ATussPath);
  // One run: ARun gives its outcome, which is then delivered through the events.
  void Validate(const std::function<TRunOutcome()>& ARun, const std::vector<std::string>& AEnabledValidations);
  void RunValidation(const std::function<TRunOutcome()>& ARun, const std::vector<std::string>& AEnabledValidations);
  bool FirstRunRanOn(std::string_view AXml) const;
  TRunOutcome TakeFirstRun();
  TRunOutcome RunOf(std::shared_ptr<const std::string> AXml);
  std::string TussPath() const;
  void FinishValidation(bool AValidXml, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                        const std::vector<std::string>* AEnabledValidations, vexo::xml::TXmlMessages AFindings);
  void ReportException(const std::string& AMessage);
  void ReportUnexpectedException(const std::string& AMessage);

  std::string FFileName;
  std::string FVersaoTiss;
  TFileStateFlags FFileStateFlags;
  bool FValidationInProgress = false;
  TValidatorEvents FEvents;
  std::string FSchemaTissPath;
  std::string FTussDatabasePath;
  bool FValidateWhileOpening = false;
  // The first run of the file read last, from LoadFromFile until the first Validate (or CloseFile).
  std::unique_ptr<TFirstRun> FFirstRun;
};

// ---- the registry of open files ------------------------------------------------------------------

// Told of every controller added (ARemoved false) and removed (ARemoved true).
using TControllerManagerOperationProc =
    std::function<void(bool ARemoved, const std::shared_ptr<IQuelvarController>& AController)>;

class TControllerManager {
public:
  TControllerManager();

  // Raises EDuplicateController when the name or the controller is already registered; otherwise
  // registers it and tells every observer.
  void AddController(const std::string& Filename, std::shared_ptr<IQuelvarController> Controller);
  // Registers the controller, so the observers see the file open, and loads the file. When loading
  // fails the controller is removed again before the failure reaches the caller: no half-open file
  // stays registered.
  void AddControllerAndLoad(const std::string& Filename, std::shared_ptr<IQuelvarController> Controller);
  // Removes the name and returns its controller, then tells every observer. Null, and no observer
  // called, for a name that is not registered.
  std::shared_ptr<IQuelvarController> ExtractController(const std::string& Filename);
  void RemoveController(const std::string& Filename);
  // Moves a controller to a new name; no observer is called. Raises EDuplicateController when the new
  // name belongs to another controller; an old name that is not registered is ignored.
  void UpdateFileName(const std::string& OldFileName, const std::string& NewFileName);

  // Names compare as exact, case-sensitive texts.
  bool Contains(const std::string& Filename) const { return FControllers.count(Filename) != 0; }
  int32_t Count() const { return static_cast<int32_t>(FControllers.size()); }
  // The Index-th controller in the registry's own order (by name, not by adding). Raises
  // vexo::EListIndexOutOfBounds outside 0..Count-1.
  std::shared_ptr<IQuelvarController> GetController(int32_t Index) const;

  TObserverId AtachObserver(TControllerManagerOperationProc Observer);
  void DetachObserver(TObserverId Id);

private:
  void NotifyObservers(bool ARemoved, const std::shared_ptr<IQuelvarController>& AController);

  std::map<std::string, std::shared_ptr<IQuelvarController>> FControllers;
  std::vector<std::pair<TObserverId, std::shared_ptr<const TControllerManagerOperationProc>>> FObservers;
  TObserverId FLastId = 0;
};

}  // namespace quelvar
