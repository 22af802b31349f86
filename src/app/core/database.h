// The local database "quelvartiss.db" in the product folder: one row per validation run that bound a file
// (table VALIDACAO_INFO) and the vendor's messages (table MENSAGEM).
//
// Table and column names are the stored ones and stay as they are, including IDENTIFICAO_PRESTADOR.
// Date-times are stored as "yyyy-mm-dd hh:nn:ss" local time texts, Booleans as 0 and 1, enumerations as
// their stored texts. Values reach SQL only as bound parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/dto.h"
#include "app/core/exceptions.h"
#include "tiss/core/utils.h"
#include "tiss/validation/sqlite.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar {

// A received category, priority or content type that is none of the known received forms.
VEXO_DECLARE_EXCEPTION(EMensagemConversionError, vexo::Exception);

// How the provider of a run was identified; stored as "NAO_IDENTIFICADO", "CPF", "CNPJ",
// "CODIGO_NA_OPERADORA".
using TEnumTipoIdentificacaoPrestador = vexo::tiss::TTipoIdentificacaoPrestador;
std::string TipoIdentificacaoPrestadorText(TEnumTipoIdentificacaoPrestador AValue);

enum TEnumCategoria { cmMensagem, cmAnuncio, cmAtualizacao };
enum TEnumPrioridade { pNormal, pBaixa, pUrgente };
enum TEnumTipoConteudo { tcTexto, tcRichText, txHtml };

// Stored texts ("MENSAGEM", "NORMAL", "TEXT", ...).
std::string CategoriaText(TEnumCategoria AValue);
std::string PrioridadeText(TEnumPrioridade AValue);
std::string TipoConteudoText(TEnumTipoConteudo AValue);
// From the received forms ("Mensagem", "Normal", "Text", ...), compared exactly; EMensagemConversionError
// "Categoria desconhecida: %s" (and the two others) for any other text.
TEnumCategoria CategoriaRecebida(const std::string& AText);
TEnumPrioridade PrioridadeRecebida(const std::string& AText);
TEnumTipoConteudo TipoConteudoRecebido(const std::string& AText);

// One validation run that bound a file.
struct TValidacaoInfo {
  std::string Id;  // a sequential GUID made when the record is inserted
  std::string Arquivo;
  std::string DataHoraValidacao;
  int ElapsedTime = 0;
  std::string VersaoTISS;
  std::string TipoTransacao;
  std::string SequencialTransacao;
  std::string DataRegistroTransacao;
  std::string HoraRegistroTransacao;
  TEnumTipoIdentificacaoPrestador TipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::NaoIdentificado;
  std::string IdentificaoPrestador;
  std::string NomePrestador;
  std::string CnesPrestador;
  std::string Operadora;

  // Fills the record from the bound file: the file name as given, now, the duration, the file's version
  // and transaction, and the header facts of its kind (message, monitoring or quality monitoring).
  void InitValues(const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss, const std::string& Filename,
                  int AElapsedTime);
};

// One vendor message.
struct TMensagem {
  std::string Id;
  bool Lida = false;
  bool Excluida = false;
  TEnumCategoria Categoria = cmMensagem;
  TEnumPrioridade Prioridade = pNormal;
  std::string Remetente;
  std::string DataHora;  // "yyyy-mm-dd hh:nn:ss"
  std::string Assunto;
  TEnumTipoConteudo TipoConteudo = tcTexto;
  std::string Conteudo;
  std::string LinkLabel;
  std::string LinkUrl;

  // From a received message: unread, not hidden, the enumerations converted (EMensagemConversionError),
  // the date-time read from "yyyy-mm-ddThh:nn[:ss[.fff]]" with an optional zone (kept as written;
  // EMensagemConversionError "DataHora inválida: %s" otherwise), the texts copied.
  void InitValues(const TMensagemDTO& AMensagem);
};

// What the schema step at start did.
struct TDatabaseUpdate {
  bool Ok = false;
  std::string SetAsideFileName;  // the unusable file's new name, when it was set aside
  std::string Error;             // why it failed, when Ok is false
};

class TDatabase {
public:
  TDatabase() = delete;

  // The product folder's "quelvartiss.db".
  static std::string DatabaseFileName();
  static bool ExistsDatabase();
  // A new connection on the file (created when missing) that waits for other writers' locks.
  static vexo::db::TConnection CreateConnection();
  // Creates the missing tables and adds the columns an older file lacks, keeping its rows. Raises
  // ESqliteError.
  static void Build(vexo::db::TConnection& AConnection);
  // Brings the file's schema up to date; never raises. A file that cannot be opened or updated (for a
  // reason other than another program holding its lock) is set aside, renamed
  // "quelvartiss-yyyy-mm-dd-hhnnss.db" with its journal, and a new one is made.
  static TDatabaseUpdate Update();

  // The milliseconds a statement waits for another connection's lock.
  static constexpr int kBusyTimeoutMs = 10000;
};

}  // namespace quelvar
