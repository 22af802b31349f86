// The usage log: one named operation per action the vendor wants reported, sent to the log service.
//
// An event carries its type, sub-type and history texts, the program and its version, and the workstation
// facts. Files are named by their base name only (their size is measured on the full path first). Nothing is
// sent while the service host is not configured or no HTTP client is registered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dto.h"
#include "tiss/core/enums.h"

namespace vexo::xml {
class ISolver;
}

namespace quelvar {

// Every operation returns at once and never raises, except LogSincrono, which sends on the calling
// thread and raises its failure.
class TLogManager {
public:
  // Queues one usage event on the background queue; failures are dropped.
  static void Log(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico = {});
  // Sends one usage event now. Raises EQuelvarException when no service host is configured, and the
  // request's failure (EHttpError, ERequestError) otherwise.
  static void LogSincrono(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico);
  // Queues one validation run; failures are dropped. Arquivo is the file's full path.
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
  static void CorrigirHash(const std::string& Encoding);
  static void SanitizarXML();
  static void MsXmlNaoInstalado();
  // Erros: the lines of the findings report; Arquivo the file's full path.
  static void ErroValidacao(const std::string& Versao, const std::string& Arquivo,
                            vexo::tiss::TEnumTipoTransacaoTiss TipoMensagem, int QtdErros,
                            const std::vector<std::string>& Erros);

  // True when events would be sent: a service host is configured and an HTTP client registered.
  static bool Ativo();

  // The event record as it is sent, with the workstation facts read now (in the order MachineGuid,
  // SerialHD, SO, IP, Hostname, SOUsername). Raises when the machine identifier cannot be had.
  static TLogGeralDTO NovoLog(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico);
  // The size text of a file: "0 KB" when it cannot be found; below 1024 bytes "#0.00 B", below 1 MiB
  // "#0.00 KB", else "#0.00 MB", with the Brazilian decimal comma ("500,00 B", "2,00 KB").
  static std::string FormatarTamanhoArquivo(const std::string& Arquivo);
};

// The types and sub-types the windows report with Log directly.
namespace eventos {
inline constexpr const char* kMensagem = "MENSAGEM";
inline constexpr const char* kNotificacao = "NOTIFICACAO";
inline constexpr const char* kSincronizacao = "SINCRONIZACAO";
inline constexpr const char* kLeitura = "LEITURA";
inline constexpr const char* kClique = "CLIQUE";
inline constexpr const char* kAtualizacao = "ATUALIZACAO";
inline constexpr const char* kNotificacaoNovaVersao = "NOTIFICACAO DE NOVA VERSAO";
inline constexpr const char* kVerificarAtualizacoes = "VERIFICAR SE HA ATUALIZACOES";
inline constexpr const char* kUltimaVersaoInstalada = "ULTIMA VERSAO JA ESTA INSTALADA";
inline constexpr const char* kLembrarMaisTarde = "LEMBRAR MAIS TARDE";
inline constexpr const char* kBaixarInstalar = "BAIXAR/INSTALAR";
inline constexpr const char* kMadExcept = "MADEXCEPT";
}  // namespace eventos

}  // namespace quelvar
