// tissprobe form FILE (--guide NUMBER | --all) [--anexo] (--pdf OUT | --pages DIR): the claim form of a
// lote de guias as the claim-form menu asks for it: the form of the lote's kind (or, with --anexo, the
// Anexo de Outras Despesas) of the first guide, in lote order, whose numeroGuiaPrestador is NUMBER, or of
// every guide with --all. Writes the PDF, or one PNG a page (page-001.png ...) at 110 dpi, and prints the
// page count. A file that is not a lote de guias (one that is not well formed: with the reader's reason,
// line and column), a guide number the lote lacks, a form the lote's kind has no use for, or an output
// that cannot be written (the file that was there then stays as it was) prints why on stderr and exits 1.
#include <cstdio>

#include "app/core/comandosguias.h"
#include "app/core/listasguias.h"
#include "probe.h"
#include "report/document.h"
#include "report/formulario.h"
#include "report/formularios.h"
#include "report_output.h"
#include "tiss/binding/factory.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace quelvar;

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
    return Fail(ExceptionText(e));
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
  int pages = 0;
  try {
    report::TPrintDocument document(report->PrintSource(), 0);
    pages = document.PageCount();
    if (parsed.Has("--pdf")) {
      report->ExportToPDF(parsed.Get("--pdf"));
    } else {
      const std::string failed = WritePagePictures(document, parsed.Get("--pages"));
      if (!failed.empty()) return Fail("cannot write " + failed);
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
