/*
 * Keeps the local SQLite database in step with a fixed list of tables and columns, and turns
 * validation results and received messages into the values stored there. Build creates each listed
 * table when absent and adds any listed column an existing table lacks, all in one transaction.
 * Update runs Build on a new connection; if that fails for any reason other than a busy file, it
 * renames the file and its journals aside and builds a new database. The enum-to-text functions
 * give the stored spellings, the Recebida functions accept the received ones and throw on anything
 * else, and StoredDataHora turns received timestamps into "yyyy-mm-dd hh:nn:ss".
 */
#include "app/core/database.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <set>

#include "app/core/constantes.h"
#include "tiss/core/interfaces.h"
#include "xml/datetime.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using vexo::db::ESqliteError;
using vexo::db::TConnection;

// One column as it is written into the SQL: type holds everything after the name, including
// constraints and default.
struct TColumn {
  const char* name;
  const char* type;
};

struct TTable {
  const char* name;
  std::vector<TColumn> columns;  // the first is the primary key
};

// The schema Build works from. A column appended here is added to existing files at the next
// Build. Removing or renaming a column leaves the old one in place, and the primary key is set
// only when a table is first created.
const std::vector<TTable>& Tables() {
  static const std::vector<TTable> tables = {
      {"VALIDACAO_INFO",
       {{"ID", "TEXT"},
        {"ARQUIVO", "TEXT"},
        {"DATA_HORA_VALIDACAO", "TEXT"},
        {"ELAPSED_TIME", "INTEGER"},
        {"VERSAO_TISS", "TEXT"},
        {"TIPO_TRANSACAO", "TEXT"},
        {"SEQUENCIAL_TRANSACAO", "TEXT"},
        {"DATA_REGISTRO_TRANSACAO", "TEXT"},
        {"HORA_REGISTRO_TRANSACAO", "TEXT"},
        {"TIPO_IDENTIFICACAO_PRESTADOR", "TEXT"},
        {"IDENTIFICAO_PRESTADOR", "TEXT"},
        {"NOME_PRESTADOR", "TEXT"},
        {"CNES_PRESTADOR", "TEXT"},
        {"OPERADORA", "TEXT"}}},
      {"MENSAGEM",
       {{"ID", "TEXT"},
        {"LIDA", "INTEGER NOT NULL DEFAULT 0"},
        {"EXCLUIDA", "INTEGER NOT NULL DEFAULT 0"},
        {"CATEGORIA", "TEXT"},
        {"PRIORIDADE", "TEXT"},
        {"REMETENTE", "TEXT"},
        {"DATA_HORA", "TEXT"},
        {"ASSUNTO", "TEXT"},
        {"TIPO_CONTEUDO", "TEXT"},
        {"CONTEUDO", "TEXT"},
        {"LINK_LABEL", "TEXT"},
        {"LINK_URL", "TEXT"}}},
  };
  return tables;
}

bool SameNameIgnoringCase(const std::string& a, const char* b) {
  std::string_view bv(b);
  if (a.size() != bv.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(bv[i]))) return false;
  return true;
}

// Pads to two digits: 7 gives "07", and 12 stays "12".
std::string Two(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Local time now as "yyyy-mm-dd hh:nn:ss", the form stored in DATA_HORA_VALIDACAO.
std::string NowText() {
  const std::tm tm = LocalNow();
  return std::to_string(tm.tm_year + 1900) + "-" + Two(tm.tm_mon + 1) + "-" + Two(tm.tm_mday) + " " + Two(tm.tm_hour) +
         ":" + Two(tm.tm_min) + ":" + Two(tm.tm_sec);
}

// True when count characters starting at at all exist and are ASCII digits. It returns false past
// the end, so callers can check the shape before indexing.
bool Digits(std::string_view s, size_t at, size_t count) {
  if (at + count > s.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Meant only for ranges that Digits has already checked; it does no checking of its own.
int Number(std::string_view s, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// "yyyy-mm-ddThh:nn[:ss[.f...]][Z|(+|-)hh[:]nn]" (or a blank for the "T") to "yyyy-mm-dd hh:nn:ss"; empty
// when the text has another form.
std::string StoredDataHora(std::string_view s) {
  // Checks fixed positions: a four-digit year, '-', month, '-', day, 'T' or blank, hour, ':',
  // minute. That needs at least 16 characters.
  if (!Digits(s, 0, 4) || s.size() < 16 || s[4] != '-' || !Digits(s, 5, 2) || s[7] != '-' || !Digits(s, 8, 2) ||
      (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2) || s[13] != ':' || !Digits(s, 14, 2))
    return {};
  size_t at = 16;
  std::string seconds = "00";
  // Seconds are optional and default to "00". A fraction after them needs at least one digit and
  // is then dropped.
  if (at < s.size() && s[at] == ':') {
    if (!Digits(s, at + 1, 2)) return {};
    seconds = std::string(s.substr(at + 1, 2));
    at += 3;
    if (at < s.size() && s[at] == '.') {
      ++at;
      if (!Digits(s, at, 1)) return {};
      while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    }
  }
  // A zone is accepted as "Z" alone, or as a sign and two digits optionally followed by two more,
  // with or without ':'. Its value is discarded rather than applied, so "...T08:05:09.5-03:00"
  // keeps 08:05:09. Anything else after the time rejects the text.
  if (at < s.size()) {
    if (s[at] == 'Z' && at + 1 == s.size()) {
      at = s.size();
    } else if ((s[at] == '+' || s[at] == '-') && Digits(s, at + 1, 2)) {
      std::string_view zone = s.substr(at + 3);
      if (!(zone.empty() || (zone.size() == 2 && Digits(zone, 0, 2)) ||
            (zone.size() == 3 && zone[0] == ':' && Digits(zone, 1, 2))))
        return {};
      at = s.size();
    } else {
      return {};
    }
  }
  const int month = Number(s, 5, 2), day = Number(s, 8, 2), hour = Number(s, 11, 2), minute = Number(s, 14, 2);
  const int second = std::stoi(seconds);
  // Range checks come after the shape checks: month 1..12, day within DaysInMonth for that year
  // and month (so day 30 of month 02 fails), hour up to 23, and minute and second up to 59.
  if (month < 1 || month > 12 || day < 1 || day > vexo::xml::DaysInMonth(Number(s, 0, 4), month) || hour > 23 ||
      minute > 59 || second > 59)
    return {};
  // Built from the original characters, so "...T08:05" becomes "... 08:05:00".
  return std::string(s.substr(0, 10)) + " " + std::string(s.substr(11, 5)) + ":" + seconds;
}

// Adds the local stamp "yyyy-mm-dd-hhnnss" to the stem and always ends in ".db". "x.db" becomes
// "x-<stamp>.db", then "x-<stamp>-2.db" and so on, until a name is free.
std::string SetAsideName(const std::string& file) {
  const std::tm tm = LocalNow();
  const fs::path path(file);
  const std::string stamp = std::to_string(tm.tm_year + 1900) + "-" + Two(tm.tm_mon + 1) + "-" + Two(tm.tm_mday) + "-" +
                            Two(tm.tm_hour) + Two(tm.tm_min) + Two(tm.tm_sec);
  const fs::path folder = path.parent_path();
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string name = path.stem().string() + "-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".db";
    fs::path candidate = folder / name;
    if (!fs::exists(candidate, ec)) return candidate.string();
  }
}

// Renames the file and the journals SQLite may keep beside it; the new name, or empty when the file could
// not be moved.
std::string SetAside(const std::string& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  const std::string target = SetAsideName(file);
  fs::rename(file, target, ec);
  if (ec) return {};
  // The journal files move under the new name so they stay with the file they belong to and none
  // is left beside the new database. Failures here are ignored, since the main file has already
  // moved.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(file + suffix, ignored)) fs::rename(file + suffix, target + suffix, ignored);
  }
  return target;
}

// Opens a new connection on each call; both attempts in Update go through here.
void OpenAndBuild() {
  TConnection connection = TDatabase::CreateConnection();
  TDatabase::Build(connection);
}

}  // namespace

// Returns the stored spelling of each value. NaoIdentificado, and any value outside the listed
// ones, gives "NAO_IDENTIFICADO"; the other three enum-to-text functions fall back to their last
// case the same way.
std::string TipoIdentificacaoPrestadorText(TEnumTipoIdentificacaoPrestador AValue) {
  switch (AValue) {
    case TEnumTipoIdentificacaoPrestador::Cpf:
      return "CPF";
    case TEnumTipoIdentificacaoPrestador::Cnpj:
      return "CNPJ";
    case TEnumTipoIdentificacaoPrestador::CodigoNaOperadora:
      return "CODIGO_NA_OPERADORA";
    case TEnumTipoIdentificacaoPrestador::NaoIdentificado:
      break;
  }
  return "NAO_IDENTIFICADO";
}

std::string CategoriaText(TEnumCategoria AValue) {
  switch (AValue) {
    case cmAnuncio:
      return "ANUNCIO";
    case cmAtualizacao:
      return "ATUALIZACAO";
    case cmMensagem:
      break;
  }
  return "MENSAGEM";
}

std::string PrioridadeText(TEnumPrioridade AValue) {
  switch (AValue) {
    case pBaixa:
      return "BAIXA";
    case pUrgente:
      return "URGENTE";
    case pNormal:
      break;
  }
  return "NORMAL";
}

std::string TipoConteudoText(TEnumTipoConteudo AValue) {
  switch (AValue) {
    case tcRichText:
      return "RICHTEXT";
    case txHtml:
      return "HTML";
    case tcTexto:
      break;
  }
  return "TEXT";
}

// Matches the received spellings exactly, with case, and they differ from the stored ones
// ("Anuncio" received, "ANUNCIO" stored). Any other text, including empty, throws
// EMensagemConversionError; the same holds for the next two functions.
TEnumCategoria CategoriaRecebida(const std::string& AText) {
  if (AText == "Mensagem") return cmMensagem;
  if (AText == "Anuncio") return cmAnuncio;
  if (AText == "Atualizacao") return cmAtualizacao;
  throw EMensagemConversionError("Categoria desconhecida: " + AText);
}

TEnumPrioridade PrioridadeRecebida(const std::string& AText) {
  if (AText == "Normal") return pNormal;
  if (AText == "Baixa") return pBaixa;
  if (AText == "Urgente") return pUrgente;
  throw EMensagemConversionError("Prioridade desconhecida: " + AText);
}

TEnumTipoConteudo TipoConteudoRecebido(const std::string& AText) {
  if (AText == "Text") return tcTexto;
  if (AText == "RichText") return tcRichText;
  if (AText == "Html") return txHtml;
  throw EMensagemConversionError("TipoConteudo desconhecido: " + AText);
}

// Fills the record from a parsed TISS file. The branch is the first interface the file supports,
// tried in the order below. Fields a branch does not set keep whatever they held before.
void TValidacaoInfo::InitValues(const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss,
                                const std::string& Filename, int AElapsedTime) {
  using namespace vexo::tiss;
  Arquivo = Filename;
  DataHoraValidacao = NowText();
  ElapsedTime = AElapsedTime;
  VersaoTISS = ArquivoTiss->Versao();
  TipoTransacao = EnumName(ArquivoTiss->TipoTransacao());

  if (auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(ArquivoTiss)) {
    const std::shared_ptr<vexo::xml::IXmlNode> root = ArquivoTiss->Xml()->DocumentNode()->DocumentElement();
    if (auto cabecalho = mensagem->Cabecalho()) {
      if (auto identificacao = cabecalho->IdentificacaoTransacao()) {
        SequencialTransacao = identificacao->SequencialTransacao().ValueOrDefault();
        DataRegistroTransacao = identificacao->DataRegistroTransacao().ValueOrDefault();
        HoraRegistroTransacao = identificacao->HoraRegistroTransacao().ValueOrDefault();
      }
    }
    // The provider is identified by the first non-empty value of CNPJ, CPF and code at the
    // operator, in that order. With none, it stays NaoIdentificado with an empty identifier, and
    // the name lookup gets those values.
    TipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::NaoIdentificado;
    IdentificaoPrestador.clear();
    if (std::string cnpj = TTissUtils::IdentificacaoPrestadorCnpj(root); !cnpj.empty()) {
      TipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::Cnpj;
      IdentificaoPrestador = cnpj;
    } else if (std::string cpf = TTissUtils::IdentificacaoPrestadorCpf(root); !cpf.empty()) {
      TipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::Cpf;
      IdentificaoPrestador = cpf;
    } else if (std::string codigo = TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(root); !codigo.empty()) {
      TipoIdentificacaoPrestador = TEnumTipoIdentificacaoPrestador::CodigoNaOperadora;
      IdentificaoPrestador = codigo;
    }
    CnesPrestador.clear();
    NomePrestador = TTissUtils::NomeContratado(root, TipoIdentificacaoPrestador, IdentificaoPrestador);
    Operadora = TTissUtils::RegistroANS(root);
  } else if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(ArquivoTiss)) {
    SequencialTransacao.clear();
    if (auto cabecalho = monitoramento->Cabecalho()) {
      if (auto identificacao = cabecalho->IdentificacaoTransacao()) {
        auto data = identificacao->DataRegistroTransacao();
        // Converted through FormatDateIso only when the node is present; an absent date is stored
        // as empty.
        DataRegistroTransacao = data.HasNode() ? vexo::xml::FormatDateIso(data.ValueOrDefault()) : std::string();
        HoraRegistroTransacao = identificacao->HoraRegistroTransacao().ValueOrDefault();
      }
      Operadora = cabecalho->RegistroANS().ValueOrDefault();
    }
  } else if (std::dynamic_pointer_cast<IMonitoramentoQualidade>(ArquivoTiss)) {
    const std::shared_ptr<vexo::xml::IXmlNode> root = ArquivoTiss->Xml()->DocumentNode()->DocumentElement();
    SequencialTransacao = TTissUtils::SequencialTransacao(root);
    DataRegistroTransacao = TTissUtils::DataRegistroTransacao(root);
    HoraRegistroTransacao = TTissUtils::HoraRegistroTransacao(root);
    Operadora = TTissUtils::RegistroANS(root);
  }
}

// Lida and Excluida always start as false for a received message. The conversions below may throw
// part way through, leaving the earlier fields already set.
void TMensagem::InitValues(const TMensagemDTO& AMensagem) {
  Id = AMensagem.Id;
  Lida = false;
  Excluida = false;
  Categoria = CategoriaRecebida(AMensagem.Categoria);
  Prioridade = PrioridadeRecebida(AMensagem.Prioridade);
  TipoConteudo = TipoConteudoRecebido(AMensagem.TipoConteudo);
  Remetente = AMensagem.Remetente;
  DataHora = StoredDataHora(AMensagem.DataHora);
  // A timestamp in any other form is rejected rather than stored as empty.
  if (DataHora.empty()) throw EMensagemConversionError("DataHora inválida: " + AMensagem.DataHora);
  Assunto = AMensagem.Assunto;
  Conteudo = AMensagem.Conteudo;
  LinkLabel = AMensagem.LinkLabel;
  LinkUrl = AMensagem.LinkUrl;
}

std::string TDatabase::DatabaseFileName() { return TConstantes::LocalDatabaseFileName(); }

bool TDatabase::ExistsDatabase() {
  std::error_code ec;
  return fs::exists(DatabaseFileName(), ec);
}

// Opens for reading and writing and creates the file when it is absent. The busy timeout makes
// calls wait for another connection's lock instead of failing at once.
TConnection TDatabase::CreateConnection() {
  TConnection connection(DatabaseFileName(), vexo::db::TOpenMode::ReadWriteCreate);
  connection.SetBusyTimeout(kBusyTimeoutMs);
  return connection;
}

// Runs every CREATE and ALTER in one transaction; if any step throws, Commit is never reached.
void TDatabase::Build(TConnection& AConnection) {
  vexo::db::TTransaction transaction(AConnection);
  for (const TTable& table : Tables()) {
    std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + table.name + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i > 0) create += ", ";
      create += std::string(table.columns[i].name) + " " + table.columns[i].type;
      // The first column becomes the primary key here and only here, so this applies only to newly
      // created tables.
      if (i == 0) create += " NOT NULL PRIMARY KEY";
    }
    create += ")";
    AConnection.Execute(create);

    std::vector<std::string> existing;
    vexo::db::TStatement info = AConnection.Prepare(std::string("PRAGMA table_info(") + table.name + ")");
    while (info.Step()) existing.push_back(info.ColumnText(1));
    info = {};
    for (const TColumn& column : table.columns) {
      bool present = false;
      for (const auto& name : existing) present = present || SameNameIgnoringCase(name, column.name);
      // Missing columns are added with their full type text. SQLite's ADD COLUMN accepts NOT NULL
      // only with a non-null default, which LIDA and EXCLUIDA carry.
      if (!present)
        AConnection.Execute(std::string("ALTER TABLE ") + table.name + " ADD COLUMN " + column.name + " " + column.type);
    }
  }
  transaction.Commit();
}

// The first attempt uses the file as it is. A busy error returns with Ok false and leaves the file
// untouched; any other error sets the file aside and builds a new one.
TDatabaseUpdate TDatabase::Update() {
  TDatabaseUpdate result;
  try {
    OpenAndBuild();
    result.Ok = true;
    return result;
  } catch (const ESqliteError& e) {
    result.Error = e.Message();
    // Another program holding the file is no reason to give it up.
    if (e.IsBusy()) return result;
  } catch (const std::exception& e) {
    result.Error = e.what();
  }
  result.SetAsideFileName = SetAside(DatabaseFileName());
  // When the file is absent or could not be moved, the first error is returned with no retry.
  if (result.SetAsideFileName.empty()) return result;
  try {
    OpenAndBuild();
    result.Ok = true;
    // A successful retry clears the first error but keeps SetAsideFileName, which tells the caller
    // the old file was replaced.
    result.Error.clear();
  } catch (const std::exception& e) {
    result.Error = e.what();
  }
  return result;
}

}  // namespace quelvar
