#include "report/formularioconsulta.h"

#include "report/exceptions.h"

namespace quelvar::report {

using namespace vexo::tiss;

std::vector<std::string> TFormularioConsultaReport::Campos() {
  std::vector<std::string> campos;
  for (int n = 1; n <= 23; ++n) campos.push_back(Campo(n));
  return campos;
}

bool TFormularioConsultaReport::ImprimeGuia(IGuiaTiss& AGuia) const { return AGuia.TipoGuia() == tgConsulta; }

void TFormularioConsultaReport::MontarPaginas(const std::shared_ptr<IGuiaTiss>& AGuia, TRecordTable& APaginas) {
  const auto guia = std::dynamic_pointer_cast<IGuiaConsulta>(AGuia);
  if (!guia) throw EReportException("A guia " + AGuia->NumeroGuia() + " não é uma guia de consulta");
  const TPaginaFormulario pagina(APaginas, APaginas.AddRecord());
  // The blocks of the guide are read only when that inserts nothing (see Legivel).
  const auto cabecalho = SeLegivel(guia->Cabecalho());
  const bool guiaLegivel = cabecalho != nullptr;
  if (cabecalho) {
    pagina.Set("Campo01", TextoCampo(cabecalho->RegistroAns()));
    pagina.Set("Campo02", TextoCampo(cabecalho->NumeroGuiaPrestador()));
  }
  pagina.Set("Campo03", TextoCampo(guia->NumeroGuiaOperadora()));
  if (const auto beneficiario = SeLegivel(guia->DadosBeneficiario(), guiaLegivel)) {
    pagina.Set("Campo04", TextoCampo(beneficiario->NumeroCarteira()));
    pagina.Set("Campo06", TextoCampo(beneficiario->AtendimentoRN()));
    pagina.Set("Campo07", TextoCampo(beneficiario->NomeBeneficiario()));
    pagina.Set("Campo08", TextoCampo(beneficiario->NumeroCNS()));
  }
  if (const auto contratado = SeLegivel(guia->ContratadoExecutante(), guiaLegivel)) {
    pagina.Set("Campo09", CodigoPrestadorSemMascara(*contratado));
    pagina.Set("Campo10", TextoCampo(contratado->Nome()));
    pagina.Set("Campo11", TextoCampo(contratado->CNES()));
  }
  if (const auto profissional = SeLegivel(guia->ProfissionalExecutante(), guiaLegivel)) {
    pagina.Set("Campo12", TextoCampo(profissional->Nome()));
    pagina.Set("Campo13", TextoCampo(profissional->Conselho()));
    pagina.Set("Campo14", TextoCampo(profissional->NumeroConselho()));
    pagina.Set("Campo15", TextoCampo(profissional->UF()));
    pagina.Set("Campo16", TextoCampo(profissional->CBOS()));
  }
  pagina.Set("Campo17", TextoCampo(guia->IndicacaoAcidente()));
  // The value prints "0,00" also when nothing says it.
  std::string valor = "0,00";
  if (const auto atendimento = SeLegivel(guia->DadosAtendimento(), guiaLegivel)) {
    pagina.Set("Campo18", DataCampo(atendimento->DataAtendimento()));
    pagina.Set("Campo19", TextoCampo(atendimento->TipoConsulta()));
    if (const auto procedimento = SeLegivel(atendimento->Procedimento())) {
      pagina.Set("Campo20", TextoCampo(procedimento->CodigoTabela()));
      pagina.Set("Campo21", TextoCampo(procedimento->CodigoProcedimento()));
      valor = ValorCampo(procedimento->ValorProcedimento());
    }
  }
  pagina.Set("Campo22", valor);
  pagina.Set("Campo23", TextoCampo(guia->Observacao()));
}

}  // namespace quelvar::report
