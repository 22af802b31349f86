/*
 * Fills the dental treatment guide form: the guide-level fields once, then pages of up to twenty
 * executed procedures. MontarPaginas sets every field of campos before making any page, including
 * the beneficiary details that print without their block. Each page then gets its share of the
 * procedure list through ItensDaPagina, and Campos names the same fields in page order.
 */
#include "report/formularioodonto.h"

namespace quelvar::report {

using namespace vexo::tiss;

// The layout is 29 guide fields, 13 per procedure row (the sequence plus 30 to 41) and fields 43
// to 49: 29 + 20 × 13 + 7 = 296 names, and 42 is not among them.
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
  const auto guia = GuiaDoTipo<IGuiaOdonto>(AGuia, "odontológica");

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const bool guiaLegivel = PreencherCabecalho(campos, guia->Cabecalho());
  // Read whatever guiaLegivel says, like fields 43 to 49 below.
  campos.Set(3, TextoCampo(guia->NumeroGuiaPrincipal()));
  PreencherAutorizacao(campos, 4, SeLegivel(guia->DadosAutorizacao(), guiaLegivel));
  // The plan, company, telephone and holder lie beside the beneficiary's block from 3.00 on: they print
  // also without it.
  const auto beneficiario = LeituraDoBloco(guia->DadosBeneficiario(), guia, guiaLegivel);
  // Fields 9, 10, 14 and 15 fall between the ones given here, so they are set just below from the
  // same reader.
  PreencherBeneficiario(campos, {.Carteira = 8, .Nome = 13, .Cns = 12, .AtendimentoRN = 16}, beneficiario);
  if (beneficiario) {
    campos.Set(9, TextoCampo(beneficiario->Plano()));
    campos.Set(10, TextoCampo(beneficiario->NomeEmpresa()));
    campos.Set(14, TextoCampo(beneficiario->NumeroTelefone()));
    campos.Set(15, TextoCampo(beneficiario->NomeTitular()));
  }
  if (const auto profissionais = SeLegivel(guia->ProfissionaisResponsaveis(), guiaLegivel)) {
    campos.Set(17, TextoCampo(profissionais->NomeProfissionalSolicitante()));
    campos.Set(18, TextoCampo(profissionais->CroSolicitante()));
    campos.Set(19, TextoCampo(profissionais->UfSolicitante()));
    campos.Set(20, TextoCampo(profissionais->CbosSolicitante()));
    campos.Set(21, TextoCampo(profissionais->CodigoProfissionalExecutante()));
    campos.Set(22, TextoCampo(profissionais->NomeProfissionalExecutante()));
    campos.Set(23, TextoCampo(profissionais->CroExecutante()));
    campos.Set(24, TextoCampo(profissionais->UfExecutante()));
    campos.Set(25, TextoCampo(profissionais->CnesExecutante()));
    campos.Set(26, TextoCampo(profissionais->NomeProfissionalExecutante2()));
    campos.Set(27, TextoCampo(profissionais->CroExecutante2()));
    campos.Set(28, TextoCampo(profissionais->UfExecutante2()));
    campos.Set(29, TextoCampo(profissionais->CbosExecutante2()));
  }
  campos.Set(43, DataCampo(guia->DataTerminoTratamento()));
  campos.Set(44, TextoCampo(guia->TipoAtendimento()));
  campos.Set(45, TextoCampo(guia->TipoFaturamento()));
  campos.Set(46, ValorCampoSePresente(guia->QuantidadeTotalUS()));
  campos.Set(47, ValorCampoSePresente(guia->ValorTotalProc()));
  campos.Set(48, ValorCampoSePresente(guia->ValorTotalFranquia()));
  campos.Set(49, TextoCampo(guia->Observacao()));

  // The procedure list is read whatever guiaLegivel says; total fixes both the page count and
  // which indexes reach the callback. For example, 45 procedures give three pages of twenty, and
  // the last page has five.
  const auto procedimentos = guia->ProcedimentosExecutados();
  const int32_t total = procedimentos->Count();
  const int paginas = PaginasDaGuia({{total, kLinhasProcedimentos}});
  for (int p = 0; p < paginas; ++p) {
    const TPaginaFormulario pagina = campos.NovaPagina(APaginas);
    ItensDaPagina(p, kLinhasProcedimentos, total, [&](int linha, int k) {
      const auto proc = procedimentos->GetItem(k);
      std::string denteRegiao;
      // The tooth code comes first and the region code is used only when there is no tooth node;
      // if both are absent, or the block can't be read, the field stays empty.
      if (const auto dente = SeLegivel(proc->DenteRegiao())) {
        if (dente->CodigoDente().HasNode()) denteRegiao = TextoCampo(dente->CodigoDente());
        else if (dente->CodigoRegiao().HasNode()) denteRegiao = TextoCampo(dente->CodigoRegiao());
      }
      std::string autorizado;
      // S or N appears only when the element exists; without it the field stays empty rather than
      // showing N.
      if (proc->Autorizado().HasNode()) autorizado = proc->Autorizado().ValueOrDefault() ? "S" : "N";
      // k counts over the whole list, so row 1 of page two shows sequence 21.
      pagina.Set(CampoSeq(30, linha, 2), SequenciaItem(k + 1));
      PreencherProcedimento(pagina, 30, linha, SeLegivel(proc->ProcedimentoSolicitado()));
      pagina.Set(Campo(33, linha), denteRegiao);
      pagina.Set(Campo(34, linha), TextoCampo(proc->DenteFace()));
      pagina.Set(Campo(35, linha), ValorCampo(proc->QuantidadeProcedimento()));
      pagina.Set(Campo(36, linha), ValorCampo(proc->QuantidadeUS()));
      pagina.Set(Campo(37, linha), ValorCampo(proc->ValorProcedimento()));
      pagina.Set(Campo(38, linha), ValorCampo(proc->ValorFanquia()));
      pagina.Set(Campo(39, linha), autorizado);
      pagina.Set(Campo(41, linha), DataCampo(proc->DataRealizacao()));
    });
  }
}

}  // namespace quelvar::report
