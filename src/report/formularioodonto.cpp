#include "report/formularioodonto.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

std::vector<std::string> TFormularioOdontoReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 29; ++n) campos.push_back(Campo(n));
  for (int i = 1; i <= kLinhasProcedimentos; ++i) {
    campos.push_back(CampoSeq(30, i, 2));
    for (int n = 30; n <= 41; ++n) campos.push_back(Campo(n, i));
  }
  for (int n = 43; n <= 49; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioOdontoReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgOdonto; }

void TFormularioOdontoReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = std::dynamic_pointer_cast<IGuiaOdonto>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia odontológica");

  std::vector<std::pair<std::string, std::string>> fixos;
  auto fixo = [&](int n, std::string valor) { fixos.emplace_back(Campo(n), std::move(valor)); };
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia->Cabecalho());
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    fixo(1, TextoCampo(cabecalho->RegistroAns()));
    fixo(2, TextoCampo(cabecalho->NumeroGuiaPrestador()));
  }
  fixo(3, TextoCampo(guia->NumeroGuiaPrincipal()));
  if (const auto autorizacao = SeLegivel(guia->DadosAutorizacao(), guiaLegivel)) {
    fixo(4, DataCampo(autorizacao->DataAutorizacao()));
    fixo(5, TextoCampo(autorizacao->Senha()));
    fixo(6, DataCampo(autorizacao->DataValidadeSenha()));
    fixo(7, TextoCampo(autorizacao->NumeroGuiaOperadora()));
  }
  if (const auto beneficiario = SeLegivel(guia->DadosBeneficiario(), guiaLegivel)) {
    fixo(8, TextoCampo(beneficiario->NumeroCarteira()));
    fixo(9, TextoCampo(beneficiario->Plano()));
    fixo(10, TextoCampo(beneficiario->NomeEmpresa()));
    fixo(12, TextoCampo(beneficiario->NumeroCNS()));
    fixo(13, TextoCampo(beneficiario->NomeBeneficiario()));
    fixo(14, TextoCampo(beneficiario->NumeroTelefone()));
    fixo(15, TextoCampo(beneficiario->NomeTitular()));
    fixo(16, TextoCampo(beneficiario->AtendimentoRN()));
  }
  if (const auto profissionais = SeLegivel(guia->ProfissionaisResponsaveis(), guiaLegivel)) {
    fixo(17, TextoCampo(profissionais->NomeProfissionalSolicitante()));
    fixo(18, TextoCampo(profissionais->CroSolicitante()));
    fixo(19, TextoCampo(profissionais->UfSolicitante()));
    fixo(20, TextoCampo(profissionais->CbosSolicitante()));
    fixo(21, TextoCampo(profissionais->CodigoProfissionalExecutante()));
    fixo(22, TextoCampo(profissionais->NomeProfissionalExecutante()));
    fixo(23, TextoCampo(profissionais->CroExecutante()));
    fixo(24, TextoCampo(profissionais->UfExecutante()));
    fixo(25, TextoCampo(profissionais->CnesExecutante()));
    fixo(26, TextoCampo(profissionais->NomeProfissionalExecutante2()));
    fixo(27, TextoCampo(profissionais->CroExecutante2()));
    fixo(28, TextoCampo(profissionais->UfExecutante2()));
    fixo(29, TextoCampo(profissionais->CbosExecutante2()));
  }
  fixo(43, DataCampo(guia->DataTerminoTratamento()));
  fixo(44, TextoCampo(guia->TipoAtendimento()));
  fixo(45, TextoCampo(guia->TipoFaturamento()));
  fixo(46, ValorCampoSePresente(guia->QuantidadeTotalUS()));
  fixo(47, ValorCampoSePresente(guia->ValorTotalProc()));
  fixo(48, ValorCampoSePresente(guia->ValorTotalFranquia()));
  fixo(49, TextoCampo(guia->Observacao()));

  const auto procedimentos = guia->ProcedimentosExecutados();
  const int32_t total = procedimentos->Count();
  const int paginas = PaginasDaGuia({{total, kLinhasProcedimentos}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
    for (const auto& [campo, valor] : fixos) pagina.Set(campo, valor);
    for (int linha = 1; linha <= kLinhasProcedimentos; ++linha) {
      const int k = kLinhasProcedimentos * p + linha - 1;
      if (k >= total) break;
      const auto proc = procedimentos->GetItem(k);
      std::string denteRegiao;
      if (const auto dente = SeLegivel(proc->DenteRegiao())) {
        if (dente->CodigoDente().HasNode()) denteRegiao = TextoCampo(dente->CodigoDente());
        else if (dente->CodigoRegiao().HasNode()) denteRegiao = TextoCampo(dente->CodigoRegiao());
      }
      std::string autorizado;
      if (proc->Autorizado().HasNode()) autorizado = proc->Autorizado().ValueOrDefault() ? "S" : "N";
      pagina.Set(CampoSeq(30, linha, 2), SequenciaItem(k + 1));
      if (const auto id = SeLegivel(proc->ProcedimentoSolicitado())) {
        pagina.Set(Campo(30, linha), TextoCampo(id->CodigoTabela()));
        pagina.Set(Campo(31, linha), TextoCampo(id->CodigoProcedimento()));
        pagina.Set(Campo(32, linha), TextoCampo(id->DescricaoProcedimento()));
      }
      pagina.Set(Campo(33, linha), denteRegiao);
      pagina.Set(Campo(34, linha), TextoCampo(proc->DenteFace()));
      pagina.Set(Campo(35, linha), ValorCampo(proc->QuantidadeProcedimento()));
      pagina.Set(Campo(36, linha), ValorCampo(proc->QuantidadeUS()));
      pagina.Set(Campo(37, linha), ValorCampo(proc->ValorProcedimento()));
      pagina.Set(Campo(38, linha), ValorCampo(proc->ValorFanquia()));
      pagina.Set(Campo(39, linha), autorizado);
      pagina.Set(Campo(41, linha), DataCampo(proc->DataRealizacao()));
    }
  }
}

}  // namespace quelvar::report
