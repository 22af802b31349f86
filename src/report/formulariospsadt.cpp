#include "report/formulariospsadt.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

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
  for (int i = 1; i <= 10; ++i) campos.push_back(Campo(56, i));
  for (int n = 58; n <= 65; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioSpSadtReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgSPSADT; }

void TFormularioSpSadtReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de SP/SADT");

  // The boxes printed alike on every page of the guide.
  std::vector<std::pair<std::string, std::string>> fixos;
  auto fixo = [&](int n, std::string valor) { fixos.emplace_back(Campo(n), std::move(valor)); };
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia->Cabecalho());
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    fixo(1, TextoCampo(cabecalho->RegistroAns()));
    fixo(2, TextoCampo(cabecalho->NumeroGuiaPrestador()));
    fixo(3, TextoCampo(cabecalho->GuiaPrincipal()));
  }
  if (const auto autorizacao = SeLegivel(guia->DadosAutorizacao(), guiaLegivel)) {
    fixo(4, DataCampo(autorizacao->DataAutorizacao()));
    fixo(5, TextoCampo(autorizacao->Senha()));
    fixo(6, DataCampo(autorizacao->DataValidadeSenha()));
    fixo(7, TextoCampo(autorizacao->NumeroGuiaOperadora()));
  }
  if (const auto beneficiario = SeLegivel(guia->DadosBeneficiario(), guiaLegivel)) {
    fixo(8, TextoCampo(beneficiario->NumeroCarteira()));
    fixo(10, TextoCampo(beneficiario->NomeBeneficiario()));
    fixo(11, TextoCampo(beneficiario->NumeroCNS()));
    fixo(12, TextoCampo(beneficiario->AtendimentoRN()));
  }
  if (const auto solicitante = SeLegivel(guia->DadosSolicitante(), guiaLegivel)) {
    if (const auto contratado = SeLegivel(solicitante->ContratadoSolicitante())) {
      fixo(13, CodigoPrestador(*contratado));
      fixo(14, TextoCampo(contratado->Nome()));
    }
    if (const auto profissional = SeLegivel(solicitante->ProfissionalSolicitante())) {
      fixo(15, TextoCampo(profissional->Nome()));
      fixo(16, TextoCampo(profissional->Conselho()));
      fixo(17, TextoCampo(profissional->NumeroConselho()));
      fixo(18, TextoCampo(profissional->UF()));
      fixo(19, TextoCampo(profissional->CBOS()));
    }
  }
  if (const auto solicitacao = SeLegivel(guia->DadosSolicitacao(), guiaLegivel)) {
    fixo(21, TextoCampo(solicitacao->CaraterAtendimento()));
    fixo(22, DataCampo(solicitacao->DataSolicitacao()));
    fixo(23, TextoCampo(solicitacao->IndicacaoClinica()));
  }
  if (const auto executante = SeLegivel(guia->DadosExecutante(), guiaLegivel)) {
    if (const auto contratado = SeLegivel(executante->ContratadoExecutante())) {
      fixo(29, CodigoPrestador(*contratado));
      fixo(30, TextoCampo(contratado->Nome()));
    }
    fixo(31, TextoCampo(executante->CNES()));
  }
  if (const auto atendimento = SeLegivel(guia->DadosAtendimento(), guiaLegivel)) {
    fixo(32, TextoCampo(atendimento->TipoAtendimento()));
    fixo(33, TextoCampo(atendimento->IndicacaoAcidente()));
    fixo(34, TextoCampo(atendimento->TipoConsulta()));
    fixo(35, TextoCampo(atendimento->MotivoEncerramento()));
  }
  fixo(58, TextoCampo(guia->Observacao()));
  if (const auto total = SeLegivel(guia->ValorTotal(), guiaLegivel)) {
    fixo(59, ValorCampoSePresente(total->ValorProcedimentos()));
    fixo(60, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    fixo(61, ValorCampoSePresente(total->ValorMateriais()));
    fixo(62, ValorCampoSePresente(total->ValorOPME()));
    fixo(63, ValorCampoSePresente(total->ValorMedicamentos()));
    fixo(64, ValorCampoSePresente(total->ValorGasesMedicinais()));
    fixo(65, ValorCampoSePresente(total->ValorTotalGeral()));
  }

  const auto procedimentos = SeLegivel(guia->ProcedimentosExecutados(), guiaLegivel);
  const int quantidade = Quantidade(procedimentos);
  TEquipeIterator equipe(procedimentos);
  const int paginas = PaginasDaGuia({{quantidade, kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
    for (const auto& [campo, valor] : fixos) pagina.Set(campo, valor);
    // The requested block repeats the executed procedures, the executed quantity as both the requested
    // and the authorised one.
    for (int linha = 1; linha <= kLinhasProcedimentos; ++linha) {
      const int k = kLinhasProcedimentos * p + linha - 1;
      if (k >= quantidade) break;
      const auto proc = procedimentos->GetProcedimento(k);
      pagina.Set(CampoSeq(24, linha, 1), SequenciaItem(k + 1));
      if (const auto id = SeLegivel(proc->Procedimento())) {
        pagina.Set(Campo(24, linha), TextoCampo(id->CodigoTabela()));
        pagina.Set(Campo(25, linha), TextoCampo(id->CodigoProcedimento()));
        pagina.Set(Campo(26, linha), TextoCampo(id->DescricaoProcedimento()));
      }
      pagina.Set(Campo(27, linha), ValorCampo(proc->QuantidadeExecutada()));
      pagina.Set(Campo(28, linha), ValorCampo(proc->QuantidadeExecutada()));
    }
    PreencherProcedimentos(pagina, 36, kLinhasProcedimentos, 1, p, procedimentos);
    PreencherEquipe(pagina, 48, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
