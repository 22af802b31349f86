// The usage log: one named operation per action the vendor wants reported.
#pragma once

#include <memory>
#include <string>

#include "tiss/core/enums.h"

namespace vexo::xml {
class ISolver;
}

namespace quelvar {

// Every operation returns at once and never raises, except LogSincrono, which sends on the calling
// thread and raises its failure.
class TLogManager {
public:
  static void Log(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico = {});
  static void LogSincrono(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico);
  static void LogValidacaoInfo(const std::string& Arquivo, int ElapsedTime, const std::string& VersaoTISS,
                               const std::string& TipoTransacao, const std::string& SequencialTransacao,
                               const std::string& DataRegistroTransacao, const std::string& HoraRegistroTransacao,
                               const std::string& TipoIdentificacaoPrestador,
                               const std::string& IdentificaoPrestador, const std::string& NomePrestador,
                               const std::string& CnesPrestador, const std::string& Operadora);

  static void Login();
  static void ArquivoTissCarregado(const std::string& Versao, const std::string& Arquivo,
                                   vexo::tiss::TEnumTipoTransacaoTiss TipoMensagem);
  static void SolverAction(const vexo::xml::ISolver& Solver);
  static void FormatarXML(bool OnFileOpen);
  static void ConverterVersao(vexo::tiss::TEnumTipoTransacaoTiss TipoTransacao, const std::string& FromVersion,
                              const std::string& ToVersion);
  static void ConversaoNaoSuportada(vexo::tiss::TEnumTipoTransacaoTiss TipoTransacao,
                                    const std::string& FromVersion);
  static void EditarGuiaTiss(vexo::tiss::TEnumTipoGuia TipoGuia, const std::string& NumeroGuia,
                             const std::string& VersaoTiss);
  static void ExcluirGuiaTiss(vexo::tiss::TEnumTipoGuia TipoGuia, const std::string& NumeroGuia,
                              const std::string& VersaoTiss);
  static void ExcluirGuiasTiss(int QtdGuias, const std::string& VersaoTiss);
  static void Validacao(bool Ativada, const std::string& Name);
  // The report operations take the report's Name.
  static void ReportVisualizar(const std::string& ReportName);
  static void ReportImprimir(const std::string& ReportName);
  static void ReportExportarParaPDF(const std::string& ReportName);
  static void ReportExportarParaExcel(const std::string& ReportName);
};

}  // namespace quelvar
