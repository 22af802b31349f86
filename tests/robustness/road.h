// The read-and-validate road as the program takes it: a controller with a loaded file validates a
// text (the editor's) with every validation enabled, and delivers its findings through its validate
// event. A case hands it a text, or the bytes of a file, and gets back what the run delivered, the
// controller's state afterwards, how long it took and whether an exception left the run.
#pragma once

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/controller.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/validator.h"
#include "xml/message.h"

namespace robustness {

struct Outcome {
  vexo::xml::TXmlMessages Findings;  // those of the last validate event
  int Notifications = 0;             // validate events raised by the run
  bool ValidXml = false;
  bool Bound = false;  // the run bound the text to a TISS file
  quelvar::TFileStateFlags Flags;
  bool Escaped = false;  // an exception left the run
  std::string EscapedWhat;
};

inline std::string SchemaFolder() { return std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas"; }

// The XSD of a kind and version in the schema folder, as a run picks it.
inline std::string SchemaFileFor(vexo::tiss::TEnumTipoArquivoTiss tipo, const std::string& versao) {
  return vexo::tiss::validation::SchemaFileName(SchemaFolder(), tipo, versao);
}

class Road {
public:
  Road()
      : folder_(std::filesystem::temp_directory_path() /
                ("quelvar_robust_" + std::to_string(::getpid()) + "_" + std::to_string(++instances_))) {
    std::filesystem::create_directories(folder_);
    for (const auto& identity : vexo::tiss::validation::TTissValidator::ValidationIdentities(true))
      enabled_.push_back(identity->Name());
  }
  ~Road() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // One run on a UTF-8 text, the editor's text of an open file.
  Outcome Validate(const std::string& text) {
    if (!controller_) controller_ = Open(Write("aberto.xml", "<a/>"), nullptr);
    return Run(*controller_, text);
  }

  // A file of these bytes opened and validated with the text its loading delivered, as the main
  // window does with a file the user opens.
  Outcome ValidateFile(const std::string& bytes) {
    std::string content;
    auto controller = Open(Write("arquivo.xml", bytes), &content);
    return Run(*controller, content);
  }

private:
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  std::shared_ptr<quelvar::TQuelvarController> Open(const std::string& path, std::string* content) {
    auto controller = quelvar::TQuelvarController::Create();
    controller->SetSchemaTissPath(SchemaFolder());
    controller->SetTussDatabasePath(QUELVAR_TUSS_DB);
    controller->Events().OnValidate().Attach([this](quelvar::TValidateArgs& args) {
      ++current_.Notifications;
      current_.Findings = args.ValidationMessages();
      current_.ValidXml = args.ValidXml();
      current_.Bound = args.ArquivoTiss() != nullptr;
    });
    std::string opened;
    const auto id = controller->Events().OnFileOpen().Attach(
        [&opened](quelvar::TFileOpenArgs& args) { opened = args.Content(); });
    controller->LoadFromFile(path);
    controller->Events().OnFileOpen().Detach(id);
    if (content) *content = std::move(opened);
    return controller;
  }

  Outcome Run(quelvar::TQuelvarController& controller, const std::string& text) {
    current_ = Outcome();
    try {
      controller.Validate(text, enabled_);
    } catch (const std::exception& e) {
      current_.Escaped = true;
      current_.EscapedWhat = e.what();
    } catch (...) {
      current_.Escaped = true;
      current_.EscapedWhat = "(not a std::exception)";
    }
    current_.Flags = controller.FileStateFlags();
    return current_;
  }

  static inline int instances_ = 0;
  std::filesystem::path folder_;
  std::vector<std::string> enabled_;
  std::shared_ptr<quelvar::TQuelvarController> controller_;
  Outcome current_;
};

}  // namespace robustness
