/*
 * Fills the honorarium guide form: the guide-level fields once, then pages of up to ten procedures
 * and five team members each. MontarPaginas fills campos first, then each page from the procedure
 * list and from the team drawn out of that same list. One team iterator is shared by all pages, so
 * the pages must be filled in order.
 */
#include "report/formulariohonorarios.h"

namespace quelvar::report {

using namespace vexo::tiss;

// The layout is 16 guide fields, 13 per procedure row (the sequence plus 17 to 28), 8 per team row
// (29 to 36) and the last three: 16 + 130 + 40 + 3 = 189 names.
std::vector<std::string> TFormularioHonorariosReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 16; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasProcedimentos; ++i) {
    campos.push_back(CampoSeq(17, i, 2));
    for (int n = 17; n <= 28; ++n) campos.push_back(Campo(n, i));
  }
  for (int i = 1; i <= kLinhasEquipe; ++i)
    for (int n = 29; n <= 36; ++n) campos.push_back(Campo(n, i));
  for (int n = 37; n <= 39; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioHonorariosReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgHonorarios; }

void TFormularioHonorariosReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = GuiaDoTipo<IGuiaHonorarios>(AGuia, "de honorários");

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const bool guiaLegivel = PreencherCabecalho(campos, guia->Cabecalho());
  // Read whatever guiaLegivel says, as are fields 37 to 39 below.
  campos.Set(3, TextoCampo(guia->GuiaSolicitacaoInternacao()));
  if (const auto autorizacao = SeLegivel(guia->DadosAutorizacao(), guiaLegivel)) {
    campos.Set(4, TextoCampo(autorizacao->Senha()));
    campos.Set(5, TextoCampo(autorizacao->NumeroGuiaOperadora()));
  }
  PreencherBeneficiario(campos, {.Carteira = 6, .Nome = 7, .AtendimentoRN = 8},
                        SeLegivel(guia->DadosBeneficiario(), guiaLegivel));
  if (const auto local = SeLegivel(guia->LocalContratado(), guiaLegivel)) {
    campos.Set(9, CodigoPrestador(*local));
    campos.Set(10, TextoCampo(local->Nome()));
    campos.Set(11, TextoCampo(local->CNES()));
  }
  if (const auto executante = SeLegivel(guia->ContratadoExecutante(), guiaLegivel)) {
    // The executing provider's code at the operator only: this box has no CPF or CNPJ in its place.
    campos.Set(12, TextoCampo(executante->CodigoPrestadorNaOperadora()));
    campos.Set(13, TextoCampo(executante->Nome()));
    campos.Set(14, TextoCampo(executante->CNES()));
  }
  if (const auto internacao = SeLegivel(guia->DadosInternacao(), guiaLegivel)) {
    campos.Set(15, DataCampo(internacao->DataInicioFaturamento()));
    campos.Set(16, DataCampo(internacao->DataFimFaturamento()));
  }
  campos.Set(37, TextoCampo(guia->Observacao()));
  campos.Set(38, ValorCampoSePresente(guia->ValorTotalHonorarios()));
  campos.Set(39, DataCampo(guia->DataEmissaoGuia()));

  const auto procedimentos = SeLegivel(guia->ProcedimentosRealizados(), guiaLegivel);
  // The team members come out of the procedure list itself, so both counts below rest on one
  // source.
  TEquipeIterator equipe(procedimentos);
  // Pages are counted from both lists; for example, 12 procedures need two pages of ten, while 3
  // team members fit on one page.
  const int paginas =
      PaginasDaGuia({{Quantidade(procedimentos), kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina = campos.NovaPagina(APaginas);
    PreencherProcedimentos(pagina, 17, kLinhasProcedimentos, 2, p, procedimentos);
    // Unlike PreencherProcedimentos, this call gets no page index: equipe keeps its position
    // between calls, so the pages must be filled in this order.
    PreencherEquipe(pagina, 29, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
