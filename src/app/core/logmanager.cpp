/*
 * Builds usage events and sends them to the log service through TApiClient, mostly from the shared
 * background queue. Each named operation formats its type, sub-type and history texts and passes
 * them to Log. Log checks Ativo on the calling thread and posts a task; that task, through
 * EnviarLog, reads the service URI and the workstation facts only when it runs. LogSincrono takes
 * the same EnviarLog path on the calling thread with no cancel flag. LogValidacaoInfo builds its
 * record up front and posts its own request, which skips an empty URI instead of raising.
 */
#include "app/core/logmanager.h"

#include <sys/stat.h>

#include <filesystem>

#include "app/core/apiclient.h"
#include "app/core/backgroundwork.h"
#include "app/core/funcoes.h"
#include "app/core/funcoesestacao.h"
#include "app/core/versao.h"
#include "xml/solver.h"

namespace quelvar {
namespace {

// Written into the Sistema field of every event that NovoLog builds.
const char* const kSistema = "QUELVAR-TISS";

// Keeps only the last path component: "/dados/lote.xml" gives "lote.xml", and a path ending in a
// separator gives an empty name.
std::string BaseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string TamanhoText(const std::string& arquivo) { return TLogManager::FormatarTamanhoArquivo(arquivo); }

// The size is measured on the full path before only the base name is kept. The three labelled
// lines are joined by CR LF, with no break after the last one.
std::string VersaoArquivoTamanho(const std::string& versao, const std::string& arquivo) {
  return "Versão: " + versao + "\r\nArquivo: " + BaseName(arquivo) + "\r\nTamanho: " + TamanhoText(arquivo);
}

// Sends one event on the calling thread; raises its failure.
void EnviarLog(const std::string& tipo, const std::string& subTipo, const std::string& historico,
               const TCancelFlag* cancel) {
  // The URI is read when the send happens, so a send that runs later on the queue sees the
  // configuration of that moment, not of the moment it was posted.
  const std::string uri = TServiceHost::LogServiceUri();
  if (uri.empty()) throw EQuelvarException("O endereço do serviço de registro (ApiUrl) não está configurado.");
  TLogGeralDTO log = TLogManager::NovoLog(tipo, subTipo, historico);
  TApiClient client("", false);
  client.SetUri(uri);
  // LogSincrono passes nullptr here, so its request runs with no cancel flag.
  client.SetCancelFlag(cancel);
  client.LogGeralService()->Log(log);
}

// The strings are captured by value, because the task runs after the caller's references may be
// gone.
void EnviarEmSegundoPlano(const std::string& tipo, const std::string& subTipo, const std::string& historico) {
  // The event is dropped silently when Ativo is false at posting time; no task is queued.
  if (!TLogManager::Ativo()) return;
  TBackgroundQueue::Shared().Post(
      [tipo, subTipo, historico](const TCancelFlag& cancel) { EnviarLog(tipo, subTipo, historico, &cancel); });
}

}  // namespace

// This requires both conditions together. A configured ApiUrl alone does not turn logging on.
bool TLogManager::Ativo() { return THttpClients::Registered() && !TServiceHost::ApiUrl().empty(); }

// When called from EnviarLog on the queue, the workstation facts are gathered on the worker thread
// at send time.
TLogGeralDTO TLogManager::NovoLog(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico) {
  TLogGeralDTO log;
  log.Tipo = Tipo;
  log.Subtipo = SubTipo;
  log.Historico = Historico;
  log.Sistema = kSistema;
  log.VersaoSistema = VersaoSistema();
  log.MachineGuid = TFuncoesEstacao::MachineGuid();
  log.EstacaoSerialHd = TFuncoesEstacao::SerialHD();
  log.EstacaoSistemaOperacional = TFuncoesEstacao::SO();
  log.EstacaoIp = TFuncoesEstacao::IP();
  log.EstacaoHostname = TFuncoesEstacao::Hostname();
  log.EstacaoUsername = TFuncoesEstacao::SOUsername();
  return log;
}

std::string TLogManager::FormatarTamanhoArquivo(const std::string& Arquivo) {
  struct stat st {};
  // A missing path, a failed stat, or anything that is not a regular file, such as a directory,
  // all report "0 KB" instead of raising.
  if (Arquivo.empty() || ::stat(Arquivo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "0 KB";
  const double size = static_cast<double>(st.st_size);
  // The MB test comes first, then bytes, then KB. For example, 1536 bytes gives 1536/1024 = 1.5,
  // shown as "1,50 KB"; 2097152 bytes gives "2,00 MB".
  if (st.st_size >= 1048576) return DuasCasasDecimaisBr(size / 1024 / 1024) + " MB";
  if (st.st_size < 1024) return DuasCasasDecimaisBr(size) + " B";
  return DuasCasasDecimaisBr(size / 1024) + " KB";
}

void TLogManager::Log(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico) {
  // The catch covers only the posting. A failure of the send itself happens later inside the
  // queued task, outside this try.
  try {
    EnviarEmSegundoPlano(Tipo, SubTipo, Historico);
  } catch (...) {
    // Never disturbs the caller.
  }
}

// This does not consult Ativo. Only the empty-URI check in EnviarLog stops it before the request.
void TLogManager::LogSincrono(const std::string& Tipo, const std::string& SubTipo, const std::string& Historico) {
  EnviarLog(Tipo, SubTipo, Historico, nullptr);
}

void TLogManager::LogValidacaoInfo(const std::string& Arquivo, int ElapsedTime, const std::string& VersaoTISS,
                                   const std::string& TipoTransacao, const std::string& SequencialTransacao,
                                   const std::string& DataRegistroTransacao, const std::string& HoraRegistroTransacao,
                                   const std::string& TipoIdentificacaoPrestador,
                                   const std::string& IdentificaoPrestador, const std::string& NomePrestador,
                                   const std::string& CnesPrestador, const std::string& Operadora) {
  try {
    // Checked once here. The queued task below checks the URI again when it runs and returns
    // quietly when it is empty.
    if (!Ativo()) return;
    TValidacaoInfoDTO info;
    info.Arquivo = BaseName(Arquivo);
    info.TamanhoArquivo = FormatarTamanhoArquivo(Arquivo);
    info.ElapsedTime = ElapsedTime;
    info.VersaoTISS = VersaoTISS;
    info.TipoTransacao = TipoTransacao;
    info.SequencialTransacao = SequencialTransacao;
    info.DataRegistroTransacao = DataRegistroTransacao;
    info.HoraRegistroTransacao = HoraRegistroTransacao;
    info.TipoIdentificacaoPrestador = TipoIdentificacaoPrestador;
    info.IdentificaoPrestador = IdentificaoPrestador;
    info.NomePrestador = NomePrestador;
    info.CnesPrestador = CnesPrestador;
    info.Operadora = Operadora;
    info.VersaoSistema = VersaoSistema();
    // info is copied into the task. The MachineGuid is read separately at send time and sent
    // beside the record, not inside it.
    TBackgroundQueue::Shared().Post([info](const TCancelFlag& cancel) {
      const std::string uri = TServiceHost::LogServiceUri();
      if (uri.empty()) return;
      TApiClient client("", false);
      client.SetUri(uri);
      client.SetCancelFlag(&cancel);
      client.LogGeralService()->ValidacaoInfo(TFuncoesEstacao::MachineGuid(), info);
    });
  } catch (...) {
    // Never disturbs the caller.
  }
}

void TLogManager::Login() { Log("LOGIN", "OK"); }

void TLogManager::ArquivoTissCarregado(const std::string& Versao, const std::string& Arquivo,
                                       vexo::tiss::TEnumTipoTransacaoTiss TipoMensagem) {
  try {
    // The try also guards the file stat and the string building done before Log is reached.
    Log("TISS " + Versao, vexo::tiss::EnumName(TipoMensagem), VersaoArquivoTamanho(Versao, Arquivo));
  } catch (...) {
  }
}

void TLogManager::SolverAction(const vexo::xml::ISolver& Solver) {
  try {
    Log("SOLVER", Solver.Name(), Solver.Description());
  } catch (...) {
  }
}

void TLogManager::FormatarXML(bool OnFileOpen) {
  Log("ARQUIVO TISS", OnFileOpen ? "FORMATAR XML (OnFileOpen)" : "FORMATAR XML");
}

void TLogManager::ConverterVersao(vexo::tiss::TEnumTipoTransacaoTiss TipoTransacao, const std::string& FromVersion,
                                  const std::string& ToVersion) {
  Log("CONVERTER VERSAO", "SUCESSO", FromVersion + " -> " + ToVersion + " (" + vexo::tiss::EnumName(TipoTransacao) + ")");
}

void TLogManager::ConversaoNaoSuportada(vexo::tiss::TEnumTipoTransacaoTiss TipoTransacao,
                                        const std::string& FromVersion) {
  Log("CONVERTER VERSAO", "NAO SUPORTADO", FromVersion + " (" + vexo::tiss::EnumName(TipoTransacao) + ")");
}

void TLogManager::EditarGuiaTiss(vexo::tiss::TEnumTipoGuia TipoGuia, const std::string& NumeroGuia,
                                 const std::string& VersaoTiss) {
  Log("ARQUIVO TISS", "EDITAR GUIA: " + vexo::tiss::EnumName(TipoGuia),
      "Versão Tiss: " + VersaoTiss + "  Número Guia: " + NumeroGuia);
}

void TLogManager::ExcluirGuiaTiss(vexo::tiss::TEnumTipoGuia TipoGuia, const std::string& NumeroGuia,
                                  const std::string& VersaoTiss) {
  Log("ARQUIVO TISS", "EXCLUIR GUIA: " + vexo::tiss::EnumName(TipoGuia),
      "Versão Tiss: " + VersaoTiss + "  Número Guia: " + NumeroGuia);
}

void TLogManager::ExcluirGuiasTiss(int QtdGuias, const std::string& VersaoTiss) {
  Log("ARQUIVO TISS", "EXCLUIR GUIAS: " + std::to_string(QtdGuias),
      "Versão Tiss: " + VersaoTiss + "  Qtd Guias: " + std::to_string(QtdGuias));
}

void TLogManager::Validacao(bool Ativada, const std::string& Name) {
  Log("VALIDACAO", Ativada ? "ATIVADA" : "DESATIVADA", "Name: " + Name);
}

void TLogManager::ReportVisualizar(const std::string& ReportName) {
  Log("REPORT", "VISUALIZAR", "ReportName: " + ReportName);
}

void TLogManager::ReportImprimir(const std::string& ReportName) { Log("REPORT", "IMPRIMIR", "ReportName: " + ReportName); }

void TLogManager::ReportExportarParaPDF(const std::string& ReportName) {
  Log("REPORT", "EXPORTAR PARA PDF", "ReportName: " + ReportName);
}

void TLogManager::ReportExportarParaExcel(const std::string& ReportName) {
  Log("REPORT", "EXPORTAR PARA EXCEL", "ReportName: " + ReportName);
}

void TLogManager::CorrigirHash(const std::string& Encoding) { Log("ARQUIVO TISS", "CORRIGIR HASH (" + Encoding + ")"); }

void TLogManager::SanitizarXML() { Log("ARQUIVO TISS", "SANITIZAR XML"); }

void TLogManager::MsXmlNaoInstalado() { Log("XML", "MSXML", "MSXML não instalado"); }

void TLogManager::ErroValidacao(const std::string& Versao, const std::string& Arquivo,
                                vexo::tiss::TEnumTipoTransacaoTiss TipoMensagem, int QtdErros,
                                const std::vector<std::string>& Erros) {
  try {
    // The header rules are 59 '=' characters.
    const std::string rule(59, '=');
    std::string text = rule + "\r\nRELATÓRIO DE ERROS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n" + rule + "\r\n\r\n";
    // QtdErros is reported as given; it is not counted from Erros.
    text += "Qtde de erros: " + std::to_string(QtdErros) + "\r\n";
    text += "Tipo Mensagem: " + vexo::tiss::EnumName(TipoMensagem) + "\r\n";
    text += VersaoArquivoTamanho(Versao, Arquivo) + "\r\n";
    // Findings are joined by CR LF with nothing after the last. For example, {"a", "b"} appends
    // "a\r\nb", and an empty list leaves the text ending in the size line's CR LF.
    for (std::size_t i = 0; i < Erros.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += Erros[i];
    }
    Log("TISS " + Versao, "ERRO VALIDACAO", text);
  } catch (...) {
  }
}

}  // namespace quelvar
