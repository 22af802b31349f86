// tissprobe form FILE (--guide NUMBER | --all) [--anexo] (--pdf OUT | --pages DIR): the claim form of a
// lote de guias as the claim-form menu asks for it: the form of the lote's kind (or, with --anexo, the
// Anexo de Outras Despesas) of the first guide, in lote order, whose numeroGuiaPrestador is NUMBER, or of
// every guide with --all. Writes the PDF, or one PNG a page (page-001.png ...) at 110 dpi, and prints the
// page count. A file that is not a lote de guias, a guide number the lote lacks, or a form the lote's kind
// has no use for prints why on stderr and exits 1.
#include <cstdio>
#include <filesystem>

#include <QGuiApplication>

#include "app/core/comandosguias.h"
#include "app/core/listasguias.h"
#include "probe.h"
#include "report/document.h"
#include "report/formulario.h"
#include "report/formularios.h"
#include "tiss/binding/factory.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace quelvar;

// Fonts and painting need a QGuiApplication; the probe never has a display.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tissprobe";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

int Fail(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  return 1;
}

int RunForm(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--guide", "--pdf", "--pages"}, {"--all", "--anexo"});
  const char* usage = "usage: form FILE (--guide NUMBER | --all) [--anexo] (--pdf OUT | --pages DIR)";
  if (parsed.positional.size() != 1 || parsed.Has("--guide") == parsed.Has("--all") ||
      parsed.Has("--pdf") == parsed.Has("--pages"))
    throw UsageError(usage);
  const std::string file = parsed.positional[0];
  auto xml = vexo::xml::TXml::Create(ReadInput(file));
  std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo;
  try {
    arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
  } catch (const vexo::Exception& e) {
    return Fail(e.ClassName() + ": " + e.Message());
  }
  const auto lote = LoteGuiasDe(*arquivo);
  if (!lote || lote->QtdGuias() == 0) return Fail("the file is not a lote de guias with guides");

  int64_t nodeId = -1;
  if (parsed.Has("--guide")) {
    const std::string numero = parsed.Get("--guide");
    for (const auto& guia : lote->Guias())
      if (guia->NumeroGuia() == numero) {
        nodeId = NodeIdDe(*guia);
        break;
      }
    if (nodeId == -1) return Fail("no guide of the lote has the number " + numero);
  }
  const bool anexo = parsed.Has("--anexo");
  const bool todas = parsed.Has("--all");
  // The entries of the claim-form menu: any guide entry gives the form of the lote's kind.
  const TItemMenuFormularios item =
      anexo ? (todas ? mfLoteOutrasDespesas : mfAnexoOutrasDespesas) : (todas ? mfLoteGuias : mfGuiaConsulta);
  const auto pedido = PedidoFormulario(*arquivo, item, nodeId);
  if (!pedido) return Fail("the lote's kind has no Anexo de Outras Despesas");

  EnsureGuiApplication();
  const auto report = report::CriarFormulario(file, arquivo, *pedido);
  if (report->Vazio()) return Fail(report::kFormularioSemGuias);
  const auto workbook = report->ExcelFile();
  int pages = 0;
  try {
    if (parsed.Has("--pdf")) {
      report->ExportToPDF(parsed.Get("--pdf"));
      pages = report::TPrintDocument(workbook, 0).PageCount();
    } else {
      const std::string dir = parsed.Get("--pages");
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      report::TPrintDocument document(workbook, 0);
      pages = document.PageCount();
      for (int i = 0; i < pages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/page-%03d.png", i + 1);
        if (!document.PagePicture(i, 110).save(QString::fromStdString(dir + name)))
          return Fail("cannot write " + dir + name);
      }
    }
  } catch (const vexo::Exception& e) {
    return Fail(e.ClassName() + ": " + e.Message());
  }
  WriteReport(report->Name() + ": " + std::to_string(pages) + " page(s)\n");
  return 0;
}

Registration reg("form",
                 "form FILE (--guide NUMBER | --all) [--anexo] (--pdf OUT | --pages DIR)    the claim form "
                 "of a guide or of every guide of a lote, as PDF or page pictures",
                 RunForm);

}  // namespace
}  // namespace tissprobe
