#include "app/core/logmanager.h"

// Nothing is sent yet: the web client and the service host arrive with the services.
namespace quelvar {

void TLogManager::Log(const std::string&, const std::string&, const std::string&) {}
void TLogManager::LogSincrono(const std::string&, const std::string&, const std::string&) {}
void TLogManager::LogValidacaoInfo(const std::string&, int, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {}
void TLogManager::Login() {}
void TLogManager::ArquivoTissCarregado(const std::string&, const std::string&, vexo::tiss::TEnumTipoTransacaoTiss) {}
void TLogManager::SolverAction(const vexo::xml::ISolver&) {}
void TLogManager::FormatarXML(bool) {}
void TLogManager::ConverterVersao(vexo::tiss::TEnumTipoTransacaoTiss, const std::string&, const std::string&) {}
void TLogManager::ConversaoNaoSuportada(vexo::tiss::TEnumTipoTransacaoTiss, const std::string&) {}
void TLogManager::EditarGuiaTiss(vexo::tiss::TEnumTipoGuia, const std::string&, const std::string&) {}
void TLogManager::ExcluirGuiaTiss(vexo::tiss::TEnumTipoGuia, const std::string&, const std::string&) {}
void TLogManager::ExcluirGuiasTiss(int, const std::string&) {}
void TLogManager::Validacao(bool, const std::string&) {}
void TLogManager::ReportVisualizar(const std::string&) {}
void TLogManager::ReportImprimir(const std::string&) {}
void TLogManager::ReportExportarParaPDF(const std::string&) {}
void TLogManager::ReportExportarParaExcel(const std::string&) {}

}  // namespace quelvar
