// What the commands that run validations share: the line of a finding, the schema folder they use by
// default, and one controller run on a file.
#pragma once

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "probe.h"
#include "xml/message.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace tissprobe {

// One line per finding, tab-separated: type, validation name, line, column, guide number (as the display
// text shows it), field number (each "-" when it has none), the display text as a JSON string, and the
// number of fixes.
std::string FindingLine(const vexo::xml::IXmlMessage& finding);

// What consecutive lines can share: the name of the last validation identity met, and the last
// reason of a finding met with its text as written in a JSON string.
struct FindingLineCache {
  std::shared_ptr<const void> identity;
  std::string name;
  bool hasReason = false;
  std::string reason;
  std::string reasonJson;
  std::string text;    // room for the display text of the line in hand
  std::string prefix;  // and for its location prefix
  std::string guia;    // and for its guide number as shown
};
// The line of a finding appended to `out`.
void AppendFindingLine(std::string& out, const vexo::xml::IXmlMessage& finding, FindingLineCache& cache);

// The program's schema folder for the probe: the embedded archive extracted, once, into a product
// folder under the build tree ("<build>/probe-product/schemas/tiss/").
std::string ProbeSchemaFolder();

// A file loaded into a controller and validated as the program does it.
struct ControllerRun {
  vexo::xml::TXmlMessages findings;  // as the validate event delivered them
  bool valid = false;                // the run ended with sfValido
  // Held, as the editor holds it, until the process ends (see ExitWithoutTeardown).
  std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo;
  std::exception_ptr failure;        // an unexpected exception the run raised after reporting it
  std::string versaoTiss;            // the controller's version of the file after the run
};

// The names of a settings file as the program writes it: {"EnabledValidations": [...]}. Unlike the
// program, which falls back to the defaults, the probe refuses (UsageError) a file it cannot read as settings.
std::vector<std::string> EnabledValidationsOf(const std::string& path);
// The enabled names of a command's --config FILE, or every validation when it has none.
std::vector<std::string> EnabledValidationsOption(const ParsedArgs& parsed);

// Raises UsageError for a file that does not exist or cannot be read.
ControllerRun RunController(const std::string& file, const std::string& schemas, const std::string& tuss,
                            const std::vector<std::string>& enabled);

// RunController with the command's options: --schemas (default ProbeSchemaFolder()), --tuss (default the
// build's TUSS database) and --config (EnabledValidationsOption).
ControllerRun RunControllerWithOptions(const std::string& file, const ParsedArgs& parsed);

// Writes the findings' lines and the last line "N findings, E errors" to `out` (UTF-8), a block at a
// time: the listing of a large file is as large as the file.
void WriteCheckListing(const vexo::xml::TXmlMessages& findings, std::FILE* out);

// Ends the process at once with `code` (2 when the output could not be written, see FinishOutput),
// output flushed. Freeing the node tree of a large file takes a good part of a run's time, and a process
// that ends has no use for it.
[[noreturn]] void ExitWithoutTeardown(int code);

}  // namespace tissprobe
