/*
 * Builds the SP/SADT claim-form pages. Campos lists every field name the page template carries, in
 * a fixed order. ImprimeGuia accepts only SP/SADT guides. MontarPaginas gathers the guide's
 * single-valued fields into one TCamposGuia and then starts each page from it with NovaPagina. It
 * then fills that page's share of the requested and executed procedure lines and team lines. Most
 * blocks are read only when the header proved readable.
 */
#include "report/formulariospsadt.h"

namespace quelvar::report {

using namespace vexo::tiss;

// Order: fields 1–23 once, then for each procedure line its sequence field and fields 24–28,
// fields 29–35 once, then for each line a sequence field and fields 36–47, fields 48–55 for each
// team line, ten entries of field 56, then 58–65.
std::vector<std::string> TFormularioSpSadtReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 23; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasProcedimentos; ++i) {
    campos.push_back(CampoSeq(24, i, 1));
    for (int n = 24; n <= 28; ++n) campos.push_back(Campo(n, i));
  }
  for (int n = 29; n <= 35; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasProcedimentos; ++i) {
    campos.push_back(CampoSeq(36, i, 1));
    for (int n = 36; n <= 47; ++n) campos.push_back(Campo(n, i));
  }
  for (int i = 1; i <= kLinhasEquipe; ++i)
    for (int n = 48; n <= 55; ++n) campos.push_back(Campo(n, i));
  // Field 56 is listed for exactly ten lines, whatever kLinhasProcedimentos is, and field 57 is
  // never listed.
  for (int i = 1; i <= 10; ++i) campos.push_back(Campo(56, i));
  for (int n = 58; n <= 65; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioSpSadtReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgSPSADT; }

void TFormularioSpSadtReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = GuiaDoTipo<IGuiaSpSadt>(AGuia, "de SP/SADT");

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const auto cabecalho = guia->Cabecalho();
  // The result gates the rest: every SeLegivel and LeituraDoBloco call below receives it, so an
  // unreadable header leaves those blocks to their unreadable-guide handling.
  const bool guiaLegivel = PreencherCabecalho(campos, cabecalho);
  // The principal guide number is taken from the header only when that header was readable.
  if (guiaLegivel) campos.Set(3, TextoCampo(cabecalho->GuiaPrincipal()));
  // The blocks whose values some versions keep partly elsewhere print those also without the block.
  PreencherAutorizacao(campos, 4, LeituraDoBloco(guia->DadosAutorizacao(), guia, guiaLegivel));
  PreencherBeneficiario(campos, {.Carteira = 8, .Nome = 10, .Cns = 11, .AtendimentoRN = 12},
                        SeLegivel(guia->DadosBeneficiario(), guiaLegivel));
  // The contractor and the professional are each checked on their own, so an unreadable contractor
  // still lets fields 15 onward be filled from the professional.
  if (const auto solicitante = SeLegivel(guia->DadosSolicitante(), guiaLegivel)) {
    if (const auto contratado = SeLegivel(solicitante->ContratadoSolicitante())) {
      campos.Set(13, CodigoPrestador(*contratado));
      campos.Set(14, TextoCampo(contratado->Nome()));
    }
    PreencherProfissional(campos, 15, SeLegivel(solicitante->ProfissionalSolicitante()));
  }
  if (const auto solicitacao = SeLegivel(guia->DadosSolicitacao(), guiaLegivel)) {
    campos.Set(21, TextoCampo(solicitacao->CaraterAtendimento()));
    campos.Set(22, DataCampo(solicitacao->DataSolicitacao()));
    campos.Set(23, TextoCampo(solicitacao->IndicacaoClinica()));
  }
  PreencherExecutante(campos, 29, SeLegivel(guia->DadosExecutante(), guiaLegivel));
  if (const auto atendimento = LeituraDoBloco(guia->DadosAtendimento(), guia, guiaLegivel)) {
    campos.Set(32, TextoCampo(atendimento->TipoAtendimento()));
    campos.Set(33, TextoCampo(atendimento->IndicacaoAcidente()));
    campos.Set(34, TextoCampo(atendimento->TipoConsulta()));
    campos.Set(35, TextoCampo(atendimento->MotivoEncerramento()));
  }
  // The observation is set without any readability check, so it prints even when the header could
  // not be read.
  campos.Set(58, TextoCampo(guia->Observacao()));
  if (const auto total = LeituraDoBloco(guia->ValorTotal(), guia, guiaLegivel)) {
    campos.Set(59, ValorCampoSePresente(total->ValorProcedimentos()));
    campos.Set(60, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    campos.Set(61, ValorCampoSePresente(total->ValorMateriais()));
    campos.Set(62, ValorCampoSePresente(total->ValorOPME()));
    campos.Set(63, ValorCampoSePresente(total->ValorMedicamentos()));
    campos.Set(64, ValorCampoSePresente(total->ValorGasesMedicinais()));
    campos.Set(65, ValorCampoSePresente(total->ValorTotalGeral()));
  }

  const auto procedimentos = SeLegivel(guia->ProcedimentosExecutados(), guiaLegivel);
  // Both counts feed PaginasDaGuia, which receives each count paired with its lines per page. A
  // long team list can therefore add pages even when the procedures fit on one.
  const int quantidade = Quantidade(procedimentos);
  // Built once before the loop and handed to every page's PreencherEquipe, rather than rebuilt per
  // page.
  TEquipeIterator equipe(procedimentos);
  const int paginas = PaginasDaGuia({{quantidade, kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina = campos.NovaPagina(APaginas);
    // The requested block repeats the executed procedures, the executed quantity as both the requested
    // and the authorised one.
    ItensDaPagina(p, kLinhasProcedimentos, quantidade, [&](int linha, int k) {
      const auto proc = procedimentos->GetProcedimento(k);
      pagina.Set(CampoSeq(24, linha, 1), SequenciaItem(k + 1));
      PreencherProcedimento(pagina, 24, linha, SeLegivel(proc->Procedimento()));
      pagina.Set(Campo(27, linha), ValorCampo(proc->QuantidadeExecutada()));
      pagina.Set(Campo(28, linha), ValorCampo(proc->QuantidadeExecutada()));
    });
    // The executed block uses the same lines per page and receives the page index p, so it selects
    // its own slice of the same procedures.
    PreencherProcedimentos(pagina, 36, kLinhasProcedimentos, 1, p, procedimentos);
    PreencherEquipe(pagina, 48, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
