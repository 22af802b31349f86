/*
 * Lays out the other-expenses annex for SP/SADT and hospitalisation-summary guides: Campos names
 * every field of a page, ImprimeGuia admits the two guide types, and MontarPaginas fills the
 * guide-level fields once and then one page per ten expenses. Partes pulls the four blocks the
 * annex reads into one TGuiaComDespesas, so a single body of code serves both guide interfaces.
 * Every guide-level field goes into campos before any page is made, and the expense rows are then
 * written page by page from the expense list.
 */
#include "report/formularioanexooutrasdespesas.h"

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

// Works for any guide type with these four accessors, so IGuiaSpSadt and IGuiaResumoInternacao
// each instantiate it.
template <class G>
TGuiaComDespesas Partes(G& AGuia) {
  return {AGuia.Cabecalho(), AGuia.DadosExecutante(), AGuia.OutrasDespesas(), AGuia.ValorTotal()};
}

}  // namespace

// Names come in page order: five header fields, then for each row its sequence field, fields 6 to
// 19, the description label field and the description, then the seven totals; with ten rows that
// is 5 + 10 × 17 + 7 = 182 names.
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
  // Any type other than SP/SADT is taken as a hospitalisation summary; ImprimeGuia lets only these
  // two types through.
  const TGuiaComDespesas guia = AGuia->TipoGuia() == tgSPSADT
                                    ? Partes(*GuiaDoTipo<IGuiaSpSadt>(AGuia, "de SP/SADT"))
                                    : Partes(*GuiaDoTipo<IGuiaResumoInternacao>(AGuia, "de resumo de internação"));

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const bool guiaLegivel = PreencherCabecalho(campos, guia.Cabecalho);
  PreencherExecutante(campos, 3, SeLegivel(guia.DadosExecutante, guiaLegivel));
  // The guide's own totals, not sums of the annex lines.
  if (const auto total = LeituraDoBloco(guia.ValorTotal, AGuia, guiaLegivel)) {
    campos.Set(21, ValorCampoSePresente(total->ValorGasesMedicinais()));
    campos.Set(22, ValorCampoSePresente(total->ValorMedicamentos()));
    campos.Set(23, ValorCampoSePresente(total->ValorMateriais()));
    campos.Set(24, ValorCampoSePresente(total->ValorOPME()));
    campos.Set(25, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    campos.Set(26, ValorCampoSePresente(total->ValorDiarias()));
    campos.Set(27, ValorCampoSePresente(total->ValorTotalGeral()));
  }

  const auto despesas = SeLegivel(guia.OutrasDespesas, guiaLegivel);
  // An unreadable expense block counts as zero expenses, and that zero is what keeps any item from
  // reaching the callback below, which uses despesas without a check.
  const int32_t quantidade = despesas ? despesas->Count() : 0;
  // One list at ten rows a page: for example, 23 expenses need three pages, and the last page has
  // three rows.
  const int paginas = PaginasDaGuia({{quantidade, kLinhasDespesas}});
  for (int p = 0; p < paginas; ++p) {
    // Every field of campos is set before this loop, because each page is made from campos.
    const TPaginaFormulario pagina = campos.NovaPagina(APaginas);
    // k is the expense's index in the whole list and linha is its row on the page; on the second
    // page k starts at 10, so the printed sequence k + 1 starts at 11.
    ItensDaPagina(p, kLinhasDespesas, quantidade, [&](int linha, int k) {
      const auto despesa = despesas->GetDespesa(k);
      pagina.Set(CampoSeq(6, linha, 2), SequenciaItem(k + 1));
      pagina.Set(Campo(6, linha), TextoCampo(despesa->CodigoDespesa()));
      // The description row holds the fixed label in its sequence-style field and the description
      // itself in Campo(20, linha).
      pagina.Set(CampoSeq(20, linha, 2), kRotuloDescricao);
      // The four numbers print "0,00" also without their elements.
      for (int n : {12, 14, 15, 16}) pagina.Set(Campo(n, linha), "0,00");
      const auto exec = LeituraDoBloco(despesa->DespesaExecutada(), despesa);
      // Without an execution block the row keeps only its sequence, code, label and zeros; return
      // ends just this row, not the page.
      if (!exec) return;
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
    });
  }
}

}  // namespace quelvar::report
