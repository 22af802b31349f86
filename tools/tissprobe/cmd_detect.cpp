// tissprobe detect FILE: what a TISS file is (file kind, transaction, version text as written), as
// the file factory learns it before binding.
#include "probe.h"
#include "tiss/core/base.h"
#include "tiss/core/enums.h"
#include "xml/exceptions.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

int RunDetect(const Args& args) {
  if (args.size() != 1) throw UsageError("usage: detect FILE");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  const auto& findings = xml->XmlErrors();
  if (!findings.empty()) {
    WriteReport(findings.front()->Reason() + "\n");
    return 1;
  }
  using vexo::tiss::TArquivoTissBase;
  try {
    // In the factory's order: the kind first, so an unknown root is what a file without one reports.
    const auto tipoArquivo = TArquivoTissBase::GetTipoArquivoTiss(xml);
    const auto tipoTransacao = TArquivoTissBase::GetTipoTransacaoTiss(xml);
    const std::string versao = TArquivoTissBase::GetVersaoTissDetectada(xml);
    WriteReport(vexo::tiss::EnumName(tipoArquivo) + "\t" + vexo::tiss::EnumName(tipoTransacao) + "\t" + versao + "\n");
    return 0;
  } catch (const vexo::Exception& e) {
    WriteReport(e.ClassName() + ": " + e.Message() + "\n");
    return 1;
  }
}

Registration reg("detect", "detect FILE    file kind, transaction and version text of a TISS file", RunDetect);

}  // namespace
}  // namespace tissprobe
