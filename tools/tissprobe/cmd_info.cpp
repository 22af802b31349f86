// tissprobe info FILE: a TISS file as the file factory binds it. Line 1: version, file kind,
// transaction and root class. Then one line per claim form of a message's batch, in the batch's order
// (kind, number, total, position), or one line per guide of a monitoring file (operator's number,
// position). Reads through the model's interfaces only, testing each element on the way, so the file
// is left as it was. A file the factory refuses gives the exception's class and text and exit 1.
#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/core/enums.h"
#include "tiss/core/numbers.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss;

std::string Position(vexo::xml::IXmlBinding& binding) {
  auto& position = binding.Node()->NodePosition();
  return std::to_string(position.StartLine()) + ":" + std::to_string(position.StartLinePos());
}

void Guias(std::string& out, IMensagemTiss& mensagem) {
  auto prestador = mensagem.PrestadorParaOperadora();
  if (!prestador->HasNode()) return;
  auto lote = prestador->LoteGuias();
  if (!lote->HasNode() || !lote->GuiasTiss()->HasNode()) return;
  for (const auto& guia : lote->Guias())
    out += "guide\t" + EnumName(guia->TipoGuia()) + "\t" + guia->NumeroGuia() + "\t" +
           MoneyText(guia->ValorTotalGuia()) + "\t" + Position(*guia) + "\n";
}

void GuiasMonitoramento(std::string& out, IMonitoramento& monitoramento) {
  auto operadora = monitoramento.OperadoraParaAns();
  if (!operadora->HasNode()) return;
  for (const auto& guia : operadora->GuiasMonitoramento()->AsReadOnlyList())
    out += "monitoring-guide\t" + guia->NumeroGuiaOperadora().ValueOrDefault() + "\t" + Position(*guia) + "\n";
}

int RunInfo(const Args& args) {
  if (args.size() != 1) throw UsageError("usage: info FILE");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  std::string out;
  try {
    TArquivoTissFactory factory;
    std::shared_ptr<IArquivoTiss> arquivo = factory.GetNewArquivoTiss(xml);
    const TArquivoTissClass* root = factory.GetArquivoTissClass(arquivo->Versao());
    out += arquivo->Versao() + "\t" + EnumName(arquivo->TipoArquivo()) + "\t" + EnumName(arquivo->TipoTransacao()) +
           "\t" + (root ? TArquivoTissFactory::ClassName(*root) : std::string()) + "\n";
    if (auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo))
      Guias(out, *mensagem);
    else if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(arquivo))
      GuiasMonitoramento(out, *monitoramento);
  } catch (const vexo::Exception& e) {
    WriteReport(e.ClassName() + ": " + e.Message() + "\n");
    return 1;
  }
  WriteReport(out);
  return 0;
}

Registration reg("info", "info FILE    version, kind, transaction and root class of a TISS file, and its guides",
                 RunInfo);

}  // namespace
}  // namespace tissprobe
