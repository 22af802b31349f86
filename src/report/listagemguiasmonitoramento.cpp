#include "report/listagemguiasmonitoramento.h"

#include "report/tabelalista.h"

namespace quelvar::report {
namespace {

std::shared_ptr<IReportTable> TabelaGuias(std::vector<TGuiaMonitoramentoLinha> guias) {
  auto tabela = TabelaLista(std::make_shared<const std::vector<TGuiaMonitoramentoLinha>>(std::move(guias)),
                            LayoutGuiasMonitoramento());
  // The rows stay alive with the guides' table, so each guide's procedures are a view, not a copy.
  tabela->Detail("Procedimento", [](const TGuiaMonitoramentoLinha& guia) {
    auto procedimentos = std::shared_ptr<const std::vector<TProcedimentoMonitoramentoLinha>>(
        std::shared_ptr<const void>(), &guia.Procedimentos);
    return std::static_pointer_cast<IReportTable>(TabelaLista(procedimentos, LayoutProcedimentosMonitoramento()));
  });
  return tabela;
}

}  // namespace

TListagemGuiasMonitoramentoReport::TListagemGuiasMonitoramentoReport(
    std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
    std::vector<TGuiaMonitoramentoLinha> AGuias, std::shared_ptr<IClock> AClock)
    : TDatasetReport(std::move(AFileName), AArquivoTiss, TabelaGuias(std::move(AGuias)), std::move(AClock)) {}

void TListagemGuiasMonitoramentoReport::Setup(TReportSetupArgs& Args) {
  TDatasetReport::Setup(Args);
  // The band of procedures walks the detail of each guide line; outside a guide it has none.
  auto vazia = TabelaLista(std::make_shared<const std::vector<TProcedimentoMonitoramentoLinha>>(),
                           LayoutProcedimentosMonitoramento());
  Args.Report().AddTable("Procedimento", vazia);
}

}  // namespace quelvar::report
