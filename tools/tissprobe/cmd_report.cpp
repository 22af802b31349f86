// tissprobe report KIND FILE (--pdf OUT | --xlsx OUT | --pages DIR) [--schemas DIR] [--tuss DB]
// [--config FILE]: runs `check` on the file, fills the table the editor would fill from that run, and
// writes the list report of KIND: `findings` (the findings panel), `guides` (the "Guias TISS" list of a
// lote de guias) or `monitoring` (the "Guias de Monitoramento" list with its procedures). Writes the PDF
// (with the page header and footer), the spreadsheet (without them), or one PNG a page (page-001.png ...)
// at 110 dpi, and prints the report's name and page count. A file without the list asked for prints why on
// stderr and exits 1; a file that cannot be written exits 1 with the reason.
#include <cstdio>

#include "app/core/listasguias.h"
#include "app/core/mensagens.h"
#include "probe.h"
#include "report/document.h"
#include "report/listagemguiasmonitoramento.h"
#include "report/listagemguiastiss.h"
#include "report/mensagens.h"
#include "report_output.h"
#include "validation_output.h"
#include "xml/datetime.h"
#include "xml/exceptions.h"

namespace tissprobe {
namespace {

using namespace quelvar;

[[noreturn]] void Fail(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  ExitWithoutTeardown(1);
}

int RunReport(const Args& args) {
  const ParsedArgs parsed =
      ParseArgs(args, {"--pdf", "--xlsx", "--pages", "--schemas", "--tuss", "--config"}, {});
  const char* usage =
      "usage: report (findings|guides|monitoring) FILE (--pdf OUT | --xlsx OUT | --pages DIR) [--schemas DIR] "
      "[--tuss DB] [--config FILE]";
  const int outputs = parsed.Has("--pdf") + parsed.Has("--xlsx") + parsed.Has("--pages");
  if (parsed.positional.size() != 2 || outputs != 1) throw UsageError(usage);
  const std::string kind = parsed.positional[0];
  const std::string file = parsed.positional[1];
  if (kind != "findings" && kind != "guides" && kind != "monitoring") throw UsageError(usage);

  const ControllerRun run = RunControllerWithOptions(file, parsed);
  if (run.failure) std::rethrow_exception(run.failure);

  EnsureGuiApplication();
  std::shared_ptr<report::IReport> relatorio;
  if (kind == "findings") {
    TMensagensTable mensagens;
    mensagens.Preencher(run.findings);
    relatorio = std::make_shared<report::TMensagensReport>(file, run.arquivo, mensagens);
  } else {
    TListasGuias listas;
    const TAbaGuias aba = run.arquivo ? ExibirGuias(*run.arquivo, listas) : TAbaGuias::Nenhuma;
    if (kind == "guides") {
      if (aba != TAbaGuias::GuiasTiss) Fail("the file has no \"Guias TISS\" list (a lote de guias with guides)");
      relatorio = std::make_shared<report::TListagemGuiasTissReport>(file, run.arquivo, listas.GuiasTiss);
    } else {
      if (aba != TAbaGuias::GuiasMonitoramento)
        Fail("the file has no \"Guias de Monitoramento\" list (a monitoring file with guides)");
      relatorio = std::make_shared<report::TListagemGuiasMonitoramentoReport>(file, run.arquivo,
                                                                              listas.GuiasMonitoramento);
    }
  }

  int pages = 0;
  try {
    report::TPrintDocument document(relatorio->PrintSource(), vexo::xml::Now());
    pages = document.PageCount();
    if (parsed.Has("--pdf")) {
      relatorio->ExportToPDF(parsed.Get("--pdf"));
    } else if (parsed.Has("--xlsx")) {
      relatorio->ExportToExcel(parsed.Get("--xlsx"));
    } else {
      const std::string failed = WritePagePictures(document, parsed.Get("--pages"));
      if (!failed.empty()) Fail("cannot write " + failed);
    }
  } catch (const vexo::Exception& e) {
    Fail(e.ClassName() + ": " + e.Message());
  }
  WriteReport(relatorio->Name() + ": " + std::to_string(pages) + " page(s)\n");
  ExitWithoutTeardown(0);
}

Registration reg("report",
                 "report (findings|guides|monitoring) FILE (--pdf OUT | --xlsx OUT | --pages DIR) [--schemas DIR] "
                 "[--tuss DB] [--config FILE]    a list report of the file after `check`",
                 RunReport);

}  // namespace
}  // namespace tissprobe
