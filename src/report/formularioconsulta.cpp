/*
 * Fills the consultation guide form with exactly one page per guide: ImprimeGuia accepts only
 * consultation guides, and MontarPaginas writes the fields that Campos names into a single record.
 */
#include "report/formularioconsulta.h"

namespace quelvar::report {

using namespace vexo::tiss;

std::vector<std::string> TFormularioConsultaReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 23; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioConsultaReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgConsulta; }

void TFormularioConsultaReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = GuiaDoTipo<IGuiaConsulta>(AGuia, "de consulta");

  TCamposGuia campos;
  // The guide's other blocks are read only when its header can be, and then only when that inserts
  // nothing (see Legivel).
  const bool guiaLegivel = PreencherCabecalho(campos, guia->Cabecalho());
  // The operator's guide number, the accident indicator and the remark are read whatever
  // guiaLegivel says; only the blocks go through SeLegivel.
  campos.Set(3, TextoCampo(guia->NumeroGuiaOperadora()));
  PreencherBeneficiario(campos, {.Carteira = 4, .Nome = 7, .Cns = 8, .AtendimentoRN = 6},
                        SeLegivel(guia->DadosBeneficiario(), guiaLegivel));
  if (const auto contratado = SeLegivel(guia->ContratadoExecutante(), guiaLegivel)) {
    campos.Set(9, CodigoPrestadorSemMascara(*contratado));
    campos.Set(10, TextoCampo(contratado->Nome()));
    campos.Set(11, TextoCampo(contratado->CNES()));
  }
  PreencherProfissional(campos, 12, SeLegivel(guia->ProfissionalExecutante(), guiaLegivel));
  campos.Set(17, TextoCampo(guia->IndicacaoAcidente()));
  // The value prints "0,00" also when nothing says it.
  std::string valor = "0,00";
  if (const auto atendimento = SeLegivel(guia->DadosAtendimento(), guiaLegivel)) {
    campos.Set(18, DataCampo(atendimento->DataAtendimento()));
    campos.Set(19, TextoCampo(atendimento->TipoConsulta()));
    // The procedure is tested only for its own readability, because the outer test has already
    // applied guiaLegivel.
    if (const auto procedimento = SeLegivel(atendimento->Procedimento())) {
      campos.Set(20, TextoCampo(procedimento->CodigoTabela()));
      campos.Set(21, TextoCampo(procedimento->CodigoProcedimento()));
      valor = ValorCampo(procedimento->ValorProcedimento());
    }
  }
  // This is set after the block so that the "0,00" default stays whenever the attendance or its
  // procedure can't be read.
  campos.Set(22, valor);
  campos.Set(23, TextoCampo(guia->Observacao()));
  // A single page, made only after every field has been set.
  campos.NovaPagina(APaginas);
}

}  // namespace quelvar::report
