/*
 * Maps a form kind to the report class that draws that form, and maps a claim-form menu request
 * onto the same choice by taking its form kind and node. Each branch passes the file name, the
 * bound file and the guide node unchanged to the chosen report's constructor, and moves the
 * by-value clock into it.
 */
#include "report/formularios.h"

#include "report/exceptions.h"
#include "report/formularioanexooutrasdespesas.h"
#include "report/formularioconsulta.h"
#include "report/formulariohonorarios.h"
#include "report/formularioodonto.h"
#include "report/formularioresumointernacao.h"
#include "report/formulariospsadt.h"

namespace quelvar::report {

std::shared_ptr<IReport> CriarFormulario(const std::string& AFileName,
                                         const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                         TFormulario AFormulario, int64_t AGuiaNodeId, std::shared_ptr<IClock> AClock) {
  // The switch has no default, so a value outside the six listed kinds falls through to the throw
  // below instead of returning a null report.
  switch (AFormulario) {
    case TFormulario::Consulta:
      return std::make_shared<TFormularioConsultaReport>(AFileName, AArquivoTiss, AGuiaNodeId, std::move(AClock));
    case TFormulario::SpSadt:
      return std::make_shared<TFormularioSpSadtReport>(AFileName, AArquivoTiss, AGuiaNodeId, std::move(AClock));
    case TFormulario::ResumoInternacao:
      return std::make_shared<TFormularioResumoInternacaoReport>(AFileName, AArquivoTiss, AGuiaNodeId,
                                                                 std::move(AClock));
    case TFormulario::Honorarios:
      return std::make_shared<TFormularioHonorariosReport>(AFileName, AArquivoTiss, AGuiaNodeId, std::move(AClock));
    case TFormulario::Odonto:
      return std::make_shared<TFormularioOdontoReport>(AFileName, AArquivoTiss, AGuiaNodeId, std::move(AClock));
    case TFormulario::AnexoOutrasDespesas:
      return std::make_shared<TFormularioAnexoOutrasDespesasReport>(AFileName, AArquivoTiss, AGuiaNodeId,
                                                                    std::move(AClock));
  }
  // Reached only for a value the switch does not name, such as an integer cast into TFormulario;
  // the message carries that integer.
  throw EReportException("Formulário desconhecido: " + std::to_string(static_cast<int>(AFormulario)));
}

std::shared_ptr<IReport> CriarFormulario(const std::string& AFileName,
                                         const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                         const TPedidoFormulario& APedido, std::shared_ptr<IClock> AClock) {
  // Forwards APedido.Formulario and APedido.NodeId, so a menu request gets exactly the report a
  // direct call with those two values would give.
  return CriarFormulario(AFileName, AArquivoTiss, APedido.Formulario, APedido.NodeId, std::move(AClock));
}

}  // namespace quelvar::report
