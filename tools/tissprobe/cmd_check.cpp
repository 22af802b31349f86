// tissprobe check FILE [--schemas DIR] [--tuss DB] [--config FILE] [--info]: the file loaded into a
// controller and validated as the program does it, with the enabled validations of a settings file
// (default: every validation enabled). Prints the findings the validate event delivers, one line each as
// `validate` prints them, then "N findings, E errors". Exit 0 when the file is valid, 1 when it is not, 2
// on a usage or input error (also for a settings file that is not one).
//
// With --info, a run that bound a file goes on as the editor does after it: the file's information
// groups (the main window's inspector, the reports' groups), one line per value,
// "info\tGROUP\tDESCRIPTION\tVALUE", then the header values of the run's record in the local database,
// one line per column, "record\tFIELD\tVALUE" (VALUE a JSON string in both).
#include <cstdio>

#include "app/core/database.h"
#include "probe.h"
#include "tiss/core/interfaces.h"
#include "validation_output.h"

namespace tissprobe {
namespace {

void WriteInformations(const std::shared_ptr<vexo::tiss::IArquivoTiss>& arquivo, const std::string& file) {
  std::string out;
  for (const auto& group : arquivo->Informations())
    for (const auto& value : group->Values())
      out += "info\t" + group->Name() + "\t" + value->Description() + "\t" + Json(value->Value()) + "\n";
  quelvar::TValidacaoInfo record;
  record.InitValues(arquivo, file, 0);
  const std::pair<const char*, std::string> fields[] = {
      {"VersaoTISS", record.VersaoTISS},
      {"TipoTransacao", record.TipoTransacao},
      {"SequencialTransacao", record.SequencialTransacao},
      {"DataRegistroTransacao", record.DataRegistroTransacao},
      {"HoraRegistroTransacao", record.HoraRegistroTransacao},
      {"TipoIdentificacaoPrestador", quelvar::TipoIdentificacaoPrestadorText(record.TipoIdentificacaoPrestador)},
      {"IdentificaoPrestador", record.IdentificaoPrestador},
      {"NomePrestador", record.NomePrestador},
      {"CnesPrestador", record.CnesPrestador},
      {"Operadora", record.Operadora},
  };
  for (const auto& [name, value] : fields) out += std::string("record\t") + name + "\t" + Json(value) + "\n";
  WriteReport(out);
}

int RunCheck(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss", "--config"}, {"--info"});
  if (parsed.positional.size() != 1)
    throw UsageError("usage: check FILE [--schemas DIR] [--tuss DB] [--config FILE] [--info]");
  const ControllerRun run = RunControllerWithOptions(parsed.positional[0], parsed);
  WriteCheckListing(run.findings, stdout);
  if (run.failure) std::rethrow_exception(run.failure);
  if (parsed.Has("--info") && run.arquivo) WriteInformations(run.arquivo, parsed.positional[0]);
  ExitWithoutTeardown(run.valid ? 0 : 1);
}

Registration reg("check",
                 "check FILE [--schemas DIR] [--tuss DB] [--config FILE] [--info]    a controller's validation run",
                 RunCheck);

}  // namespace
}  // namespace tissprobe
