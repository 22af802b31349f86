#include "report/formularioresumointernacao.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

std::string PrimeiraDeclaracao(int ATipo, const TComplexList<IDeclaracao>& ADeclaracoes) {
  if (!ADeclaracoes) return {};
  for (const auto& declaracao : ADeclaracoes->AsReadOnlyList()) {
    std::string valor;
    switch (ATipo) {
      case 1: valor = TextoCampo(declaracao->DeclaracaoNascido()); break;
      case 2: valor = TextoCampo(declaracao->DiagnosticoObito()); break;
      case 3: valor = TextoCampo(declaracao->DeclaracaoObito()); break;
      case 4: valor = TextoCampo(declaracao->IndicadorDORN()); break;
      default: return {};
    }
    if (!valor.empty()) return valor;
  }
  return {};
}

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

bool TFormularioResumoInternacaoReport::ImprimeGuia(IGuiaTiss& AGuia) const {
  return AGuia.TipoGuia() == tgResumoInternacao;
}

void TFormularioResumoInternacaoReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia,
                                                      TRecordTable& APaginas) {
  const auto guia = std::dynamic_pointer_cast<IGuiaResumoInternacao>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de resumo de internação");

  std::vector<std::pair<std::string, std::string>> fixos;
  auto fixo = [&](int n, std::string valor) { fixos.emplace_back(Campo(n), std::move(valor)); };
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia->Cabecalho());
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    fixo(1, TextoCampo(cabecalho->RegistroAns()));
    fixo(2, TextoCampo(cabecalho->NumeroGuiaPrestador()));
  }
  fixo(3, TextoCampo(guia->NumeroGuiaSolicitacaoInternacao()));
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
  if (const auto executante = SeLegivel(guia->DadosExecutante(), guiaLegivel)) {
    if (const auto contratado = SeLegivel(executante->ContratadoExecutante())) {
      fixo(13, CodigoPrestador(*contratado));
      fixo(14, TextoCampo(contratado->Nome()));
    }
    fixo(15, TextoCampo(executante->CNES()));
  }
  if (const auto internacao = SeLegivel(guia->DadosInternacao(), guiaLegivel)) {
    fixo(16, TextoCampo(internacao->CaraterAtendimento()));
    fixo(17, TextoCampo(internacao->TipoFaturamento()));
    fixo(18, DataCampo(internacao->DataInicioFaturamento()));
    fixo(19, HoraCampo(internacao->HoraInicioFaturamento()));
    fixo(20, DataCampo(internacao->DataFinalFaturamento()));
    fixo(21, HoraCampo(internacao->HoraFinalFaturamento()));
    fixo(22, TextoCampo(internacao->TipoInternacao()));
    fixo(23, TextoCampo(internacao->RegimeInternacao()));
    const auto declaracoes = internacao->Declaracoes();
    for (int tipo = 1; tipo <= 4; ++tipo) fixo(29 + tipo, PrimeiraDeclaracao(tipo, declaracoes));
  }
  if (const auto saida = SeLegivel(guia->DadosSaidaInternacao(), guiaLegivel)) {
    fixo(28, TextoCampo(saida->IndicadorAcidente()));
    fixo(29, TextoCampo(saida->MotivoEncerramento()));
  }
  if (const auto total = SeLegivel(guia->ValorTotal(), guiaLegivel)) {
    fixo(54, ValorCampoSePresente(total->ValorProcedimentos()));
    fixo(55, ValorCampoSePresente(total->ValorDiarias()));
    fixo(56, ValorCampoSePresente(total->ValorTaxasAlugueis()));
    fixo(57, ValorCampoSePresente(total->ValorMateriais()));
    fixo(58, ValorCampoSePresente(total->ValorOPME()));
    fixo(59, ValorCampoSePresente(total->ValorMedicamentos()));
    fixo(60, ValorCampoSePresente(total->ValorGasesMedicinais()));
    fixo(61, ValorCampoSePresente(total->ValorTotalGeral()));
  }
  fixo(65, TextoCampo(guia->Observacao()));

  const auto procedimentos = SeLegivel(guia->ProcedimentosExecutados(), guiaLegivel);
  TEquipeIterator equipe(procedimentos);
  const int paginas =
      PaginasDaGuia({{Quantidade(procedimentos), kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
    for (const auto& [campo, valor] : fixos) pagina.Set(campo, valor);
    PreencherProcedimentos(pagina, 34, kLinhasProcedimentos, 2, p, procedimentos);
    PreencherEquipe(pagina, 46, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
