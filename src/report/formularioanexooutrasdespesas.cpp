#include "report/formularioanexooutrasdespesas.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

namespace {

// What the annex reads of a guide; SP/SADT and hospitalisation guides have it all alike.
struct TGuiaComDespesas {
  std::shared_ptr<IGuiaCabecalho> Cabecalho;
  std::shared_ptr<IDadosExecutante> DadosExecutante;
  std::shared_ptr<IOutrasDespesas> OutrasDespesas;
  std::shared_ptr<IValorTotal> ValorTotal;
};

template <class G>
TGuiaComDespesas Partes(G& AGuia) {
  return {AGuia.Cabecalho(), AGuia.DadosExecutante(), AGuia.OutrasDespesas(), AGuia.ValorTotal()};
}

}  // namespace

std::vector<std::string> TFormularioAnexoOutrasDespesasReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 5; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasDespesas; ++i) {
    campos.push_back(CampoSeq(6, i, 2));
    for (int n = 6; n <= 19; ++n) campos.push_back(Campo(n, i));
    campos.push_back(CampoSeq(20, i, 2));
    campos.push_back(Campo(20, i));
  }
  for (int n = 21; n <= 27; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioAnexoOutrasDespesasReport::ImprimeGuia(IGuiaTiss& AGuia) const {
  return AGuia.TipoGuia() == tgSPSADT || AGuia.TipoGuia() == tgResumoInternacao;
}

void TFormularioAnexoOutrasDespesasReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia,
                                                         TRecordTable& APaginas) {
  TGuiaComDespesas guia;
  if (AGuia->TipoGuia() == tgSPSADT) {
    const auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(AGuia);
    if (!sadt) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de SP/SADT");
    guia = Partes(*sadt);
  } else {
    const auto internacao = std::dynamic_pointer_cast<IGuiaResumoInternacao>(AGuia);
    if (!internacao)
      throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de resumo de internação");
    guia = Partes(*internacao);
  }

  std::vector<std::pair<std::string, std::string>> fixos;
  auto fixo = [&](int n, std::string valor) { fixos.emplace_back(Campo(n), std::move(valor)); };
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia.Cabecalho);
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    fixo(1, TextoCampo(cabecalho->RegistroAns()));
    fixo(2, TextoCampo(cabecalho->NumeroGuiaPrestador()));
  }
  if (const auto executante = SeLegivel(guia.DadosExecutante, guiaLegivel)) {
    if (const auto contratado = SeLegivel(executante->ContratadoExecutante())) {
      fixo(3, CodigoPrestador(*contratado));
      fixo(4, TextoCampo(contratado->Nome()));
    }
    fixo(5, TextoCampo(executante->CNES()));
  }
  // The guide's own totals, not sums of the annex lines.
  if (const auto total = SeLegivel(guia.ValorTotal, guiaLegivel)) {
    fixo(21, ValorCampoSePresente(total->ValorGasesMedicinais()));
    fixo(22, ValorCampoSePresente(total->ValorMedicamentos()));
    fixo(23, ValorCampoSePresente(total->ValorMateriais()));
    fixo(24, ValorCampoSePresente(total->ValorOPME()));
    fixo(25, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    fixo(26, ValorCampoSePresente(total->ValorDiarias()));
    fixo(27, ValorCampoSePresente(total->ValorTotalGeral()));
  }

  const auto despesas = SeLegivel(guia.OutrasDespesas, guiaLegivel);
  const int32_t quantidade = despesas ? despesas->Count() : 0;
  const int paginas = PaginasDaGuia({{quantidade, kLinhasDespesas}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
    for (const auto& [campo, valor] : fixos) pagina.Set(campo, valor);
    for (int linha = 1; linha <= kLinhasDespesas; ++linha) {
      const int k = kLinhasDespesas * p + linha - 1;
      if (k >= quantidade) break;
      const auto despesa = despesas->GetDespesa(k);
      pagina.Set(CampoSeq(6, linha, 2), SequenciaItem(k + 1));
      pagina.Set(Campo(6, linha), TextoCampo(despesa->CodigoDespesa()));
      pagina.Set(CampoSeq(20, linha, 2), kRotuloDescricao);
      // The four numbers print "0,00" also without their elements.
      for (int n : {12, 14, 15, 16}) pagina.Set(Campo(n, linha), "0,00");
      const auto exec = SeLegivel(despesa->DespesaExecutada());
      if (!exec) continue;
      const auto [inicio, fim] = HorarioItem(exec->HoraInicial(), exec->HoraFinal());
      pagina.Set(Campo(7, linha), DataCampo(exec->DataExecucao()));
      pagina.Set(Campo(8, linha), inicio);
      pagina.Set(Campo(9, linha), fim);
      pagina.Set(Campo(10, linha), TextoCampo(exec->CodigoTabela()));
      pagina.Set(Campo(11, linha), TextoCampo(exec->CodigoProcedimento()));
      pagina.Set(Campo(12, linha), ValorCampo(exec->QuantidadeExecutada()));
      pagina.Set(Campo(13, linha), TextoCampo(exec->UnidadeMedida()));
      pagina.Set(Campo(14, linha), ValorCampo(exec->ReducaoAcrescimo()));
      pagina.Set(Campo(15, linha), ValorCampo(exec->ValorUnitario()));
      pagina.Set(Campo(16, linha), ValorCampo(exec->ValorTotal()));
      pagina.Set(Campo(17, linha), TextoCampo(exec->RegistroANVISA()));
      pagina.Set(Campo(18, linha), TextoCampo(exec->CodigoReferenciaFabricante()));
      pagina.Set(Campo(19, linha), TextoCampo(exec->AutorizacaoFuncionamento()));
      pagina.Set(Campo(20, linha), TextoCampo(exec->DescricaoProcedimento()));
    }
  }
}

}  // namespace quelvar::report
