/*
 * Fills the hospitalisation summary guide form: the guide-level fields once, then pages of
 * procedures and team members. For each kind of declaration, PrimeiraDeclaracao picks the first
 * non-empty value across the declaration list, which feeds fields 30 to 33. MontarPaginas sets all
 * of campos before the first page. One team iterator is shared by every page, so the pages are
 * filled in order.
 */
#include "report/formularioresumointernacao.h"

namespace quelvar::report {

using namespace vexo::tiss;

// ATipo picks the element: 1 DeclaracaoNascido, 2 DiagnosticoObito, 3 DeclaracaoObito, 4
// IndicadorDORN; any other value, or a null list, gives an empty string. Declarations whose
// element is empty are skipped, so if the first declaration lacks a DeclaracaoObito and the second
// has one, type 3 returns the second's value.
std::string PrimeiraDeclaracao(int ATipo, const TComplexList<IDeclaracao>& ADeclaracoes) {
  if (!ADeclaracoes) return {};
  for (const auto& declaracao : ADeclaracoes->AsReadOnlyList()) {
    std::string valor;
    switch (ATipo) {
      case 1: valor = TextoCampo(declaracao->DeclaracaoNascido()); break;
      case 2: valor = TextoCampo(declaracao->DiagnosticoObito()); break;
      case 3: valor = TextoCampo(declaracao->DeclaracaoObito()); break;
      case 4: valor = TextoCampo(declaracao->IndicadorDORN()); break;
      // Returning here, rather than breaking, stops an unknown ATipo at the first declaration
      // instead of scanning the whole list.
      default: return {};
    }
    if (!valor.empty()) return valor;
  }
  return {};
}

// The layout is 33 guide fields, then per procedure row the sequence and 34 to 45, per team row 46
// to 53, then the totals 54 to 61 and field 65 for the remark; 62 to 64 are not named.
std::vector<std::string> TFormularioResumoInternacaoReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 33; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasProcedimentos; ++i) {
    campos.push_back(CampoSeq(34, i, 2));
    for (int n = 34; n <= 45; ++n) campos.push_back(Campo(n, i));
  }
  for (int i = 1; i <= kLinhasEquipe; ++i)
    for (int n = 46; n <= 53; ++n) campos.push_back(Campo(n, i));
  for (int n = 54; n <= 61; ++n) campos.push_back(Campo(n));
  campos.push_back(Campo(65));
  return campos;
}

// Only hospitalisation summaries; the other-expenses annex also accepts this type, for its expense
// list.
bool TFormularioResumoInternacaoReport::ImprimeGuia(IGuiaTiss& AGuia) const {
  return AGuia.TipoGuia() == tgResumoInternacao;
}

void TFormularioResumoInternacaoReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia,
                                                      TRecordTable& APaginas) {
  const auto guia = GuiaDoTipo<IGuiaResumoInternacao>(AGuia, "de resumo de internação");

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const bool guiaLegivel = PreencherCabecalho(campos, guia->Cabecalho());
  // Read whatever guiaLegivel says, as is the remark in field 65.
  campos.Set(3, TextoCampo(guia->NumeroGuiaSolicitacaoInternacao()));
  // The blocks whose values some versions keep partly elsewhere print those also without the block.
  PreencherAutorizacao(campos, 4, LeituraDoBloco(guia->DadosAutorizacao(), guia, guiaLegivel));
  PreencherBeneficiario(campos, {.Carteira = 8, .Nome = 10, .Cns = 11, .AtendimentoRN = 12},
                        SeLegivel(guia->DadosBeneficiario(), guiaLegivel));
  PreencherExecutante(campos, 13, SeLegivel(guia->DadosExecutante(), guiaLegivel));
  if (const auto internacao = SeLegivel(guia->DadosInternacao(), guiaLegivel)) {
    campos.Set(16, TextoCampo(internacao->CaraterAtendimento()));
    campos.Set(17, TextoCampo(internacao->TipoFaturamento()));
    campos.Set(18, DataCampo(internacao->DataInicioFaturamento()));
    campos.Set(19, HoraCampo(internacao->HoraInicioFaturamento()));
    campos.Set(20, DataCampo(internacao->DataFinalFaturamento()));
    campos.Set(21, HoraCampo(internacao->HoraFinalFaturamento()));
    campos.Set(22, TextoCampo(internacao->TipoInternacao()));
    campos.Set(23, TextoCampo(internacao->RegimeInternacao()));
    const auto declaracoes = internacao->Declaracoes();
    // Types 1 to 4 land in fields 30 to 33; fields 28 and 29 come from the discharge block below.
    for (int tipo = 1; tipo <= 4; ++tipo) campos.Set(29 + tipo, PrimeiraDeclaracao(tipo, declaracoes));
  }
  if (const auto saida = SeLegivel(guia->DadosSaidaInternacao(), guiaLegivel)) {
    campos.Set(28, TextoCampo(saida->IndicadorAcidente()));
    campos.Set(29, TextoCampo(saida->MotivoEncerramento()));
  }
  // The order differs from the annex: the procedures total comes first, and medicinal gases come
  // last before the grand total.
  if (const auto total = LeituraDoBloco(guia->ValorTotal(), guia, guiaLegivel)) {
    campos.Set(54, ValorCampoSePresente(total->ValorProcedimentos()));
    campos.Set(55, ValorCampoSePresente(total->ValorDiarias()));
    campos.Set(56, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    campos.Set(57, ValorCampoSePresente(total->ValorMateriais()));
    campos.Set(58, ValorCampoSePresente(total->ValorOPME()));
    campos.Set(59, ValorCampoSePresente(total->ValorMedicamentos()));
    campos.Set(60, ValorCampoSePresente(total->ValorGasesMedicinais()));
    campos.Set(61, ValorCampoSePresente(total->ValorTotalGeral()));
  }
  campos.Set(65, TextoCampo(guia->Observacao()));

  // The team is drawn from this same list, so an unreadable list leaves both procedures and team
  // without items.
  const auto procedimentos = SeLegivel(guia->ProcedimentosExecutados(), guiaLegivel);
  TEquipeIterator equipe(procedimentos);
  const int paginas =
      PaginasDaGuia({{Quantidade(procedimentos), kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina = campos.NovaPagina(APaginas);
    PreencherProcedimentos(pagina, 34, kLinhasProcedimentos, 2, p, procedimentos);
    // No page index is passed: equipe carries its place from page to page, so the loop order
    // matters.
    PreencherEquipe(pagina, 46, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
