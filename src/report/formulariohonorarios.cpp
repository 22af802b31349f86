#include "report/formulariohonorarios.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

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
  const auto guia = std::dynamic_pointer_cast<IGuiaHonorarios>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de honorários");

  std::vector<std::pair<std::string, std::string>> fixos;
  auto fixo = [&](int n, std::string valor) { fixos.emplace_back(Campo(n), std::move(valor)); };
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia->Cabecalho());
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    fixo(1, TextoCampo(cabecalho->RegistroAns()));
    fixo(2, TextoCampo(cabecalho->NumeroGuiaPrestador()));
  }
  fixo(3, TextoCampo(guia->GuiaSolicitacaoInternacao()));
  if (const auto autorizacao = SeLegivel(guia->DadosAutorizacao(), guiaLegivel)) {
    fixo(4, TextoCampo(autorizacao->Senha()));
    fixo(5, TextoCampo(autorizacao->NumeroGuiaOperadora()));
  }
  if (const auto beneficiario = SeLegivel(guia->DadosBeneficiario(), guiaLegivel)) {
    fixo(6, TextoCampo(beneficiario->NumeroCarteira()));
    fixo(7, TextoCampo(beneficiario->NomeBeneficiario()));
    fixo(8, TextoCampo(beneficiario->AtendimentoRN()));
  }
  if (const auto local = SeLegivel(guia->LocalContratado(), guiaLegivel)) {
    fixo(9, CodigoPrestador(*local));
    fixo(10, TextoCampo(local->Nome()));
    fixo(11, TextoCampo(local->CNES()));
  }
  if (const auto executante = SeLegivel(guia->ContratadoExecutante(), guiaLegivel)) {
    // The executing provider's code at the operator only: this box has no CPF or CNPJ in its place.
    fixo(12, TextoCampo(executante->CodigoPrestadorNaOperadora()));
    fixo(13, TextoCampo(executante->Nome()));
    fixo(14, TextoCampo(executante->CNES()));
  }
  if (const auto internacao = SeLegivel(guia->DadosInternacao(), guiaLegivel)) {
    fixo(15, DataCampo(internacao->DataInicioFaturamento()));
    fixo(16, DataCampo(internacao->DataFimFaturamento()));
  }
  fixo(37, TextoCampo(guia->Observacao()));
  fixo(38, ValorCampoSePresente(guia->ValorTotalHonorarios()));
  fixo(39, DataCampo(guia->DataEmissaoGuia()));

  const auto procedimentos = SeLegivel(guia->ProcedimentosRealizados(), guiaLegivel);
  TEquipeIterator equipe(procedimentos);
  const int paginas =
      PaginasDaGuia({{Quantidade(procedimentos), kLinhasProcedimentos}, {equipe.Count(), kLinhasEquipe}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
    for (const auto& [campo, valor] : fixos) pagina.Set(campo, valor);
    PreencherProcedimentos(pagina, 17, kLinhasProcedimentos, 2, p, procedimentos);
    PreencherEquipe(pagina, 29, kLinhasEquipe, equipe);
  }
}

}  // namespace quelvar::report
