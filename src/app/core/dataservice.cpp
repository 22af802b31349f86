/*
 * Reads and writes the local database's validation runs and vendor messages. Each public method
 * opens its own connection from TDatabase::CreateConnection for that call only. The file-local
 * Insert overloads and FromStored convert rows in both directions: Booleans become 0 and 1, and
 * enumerations become their stored texts and back. SalvarValidacaoInfo and SincronizarMensagens
 * catch every exception, while the counting, listing and marking methods let ESqliteError reach
 * the caller.
 */
#include "app/core/dataservice.h"

#include <set>

#include "app/core/logmanager.h"
#include "tiss/core/interfaces.h"
#include "xml/message.h"

namespace quelvar {
namespace {

using vexo::db::TConnection;
using vexo::db::TStatement;

// Binds the fourteen fields by 1-based position, in the order of the column list; a new column
// needs a name, a ? and a Bind at the same index.
void Insert(TConnection& connection, const TValidacaoInfo& info) {
  TStatement insert = connection.Prepare(
      "INSERT INTO VALIDACAO_INFO (ID, ARQUIVO, DATA_HORA_VALIDACAO, ELAPSED_TIME, VERSAO_TISS, TIPO_TRANSACAO, "
      "SEQUENCIAL_TRANSACAO, DATA_REGISTRO_TRANSACAO, HORA_REGISTRO_TRANSACAO, TIPO_IDENTIFICACAO_PRESTADOR, "
      "IDENTIFICAO_PRESTADOR, NOME_PRESTADOR, CNES_PRESTADOR, OPERADORA) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.BindText(1, info.Id)
      .BindText(2, info.Arquivo)
      .BindText(3, info.DataHoraValidacao)
      .BindInt64(4, info.ElapsedTime)
      .BindText(5, info.VersaoTISS)
      .BindText(6, info.TipoTransacao)
      .BindText(7, info.SequencialTransacao)
      .BindText(8, info.DataRegistroTransacao)
      .BindText(9, info.HoraRegistroTransacao)
      .BindText(10, TipoIdentificacaoPrestadorText(info.TipoIdentificacaoPrestador))
      .BindText(11, info.IdentificaoPrestador)
      .BindText(12, info.NomePrestador)
      .BindText(13, info.CnesPrestador)
      .BindText(14, info.Operadora);
  insert.Run();
}

// The three enumerations are stored as their texts, which ListarMensagens reads back through
// FromStored.
void Insert(TConnection& connection, const TMensagem& m) {
  TStatement insert = connection.Prepare(
      "INSERT INTO MENSAGEM (ID, LIDA, EXCLUIDA, CATEGORIA, PRIORIDADE, REMETENTE, DATA_HORA, ASSUNTO, "
      "TIPO_CONTEUDO, CONTEUDO, LINK_LABEL, LINK_URL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  insert.BindText(1, m.Id)
      .BindInt64(2, m.Lida ? 1 : 0)
      .BindInt64(3, m.Excluida ? 1 : 0)
      .BindText(4, CategoriaText(m.Categoria))
      .BindText(5, PrioridadeText(m.Prioridade))
      .BindText(6, m.Remetente)
      .BindText(7, m.DataHora)
      .BindText(8, m.Assunto)
      .BindText(9, TipoConteudoText(m.TipoConteudo))
      .BindText(10, m.Conteudo)
      .BindText(11, m.LinkLabel)
      .BindText(12, m.LinkUrl);
  insert.Run();
}

// Calls name on each listed value in turn and returns the first whose text equals text exactly; a
// text that matches none, the empty text included, gives fallback. For example "MENSAGEM" with
// CategoriaText gives cmMensagem.
template <class E>
E FromStored(const std::string& text, std::initializer_list<E> values, std::string (*name)(E), E fallback) {
  for (E v : values)
    if (name(v) == text) return v;
  return fallback;
}

TEnumTipoIdentificacaoPrestador StoredTipoIdentificacao(const std::string& text) {
  using T = TEnumTipoIdentificacaoPrestador;
  return FromStored<T>(text, {T::NaoIdentificado, T::Cpf, T::Cnpj, T::CodigoNaOperadora}, TipoIdentificacaoPrestadorText,
                       T::NaoIdentificado);
}

}  // namespace

int TDataService::QtdMensagensNaoLidas() {
  TConnection connection = TDatabase::CreateConnection();
  // Only LIDA is tested, so hidden messages never read also count. COUNT always yields one row;
  // the 0 after a failed Step is only a guard.
  TStatement count = connection.Prepare("SELECT COUNT(ID) FROM MENSAGEM WHERE LIDA = 0");
  return count.Step() ? static_cast<int>(count.ColumnInt64(0)) : 0;
}

void TDataService::SalvarValidacaoInfo(const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss,
                                       const std::string& Filename, int ElapsedTime) {
  try {
    if (!ArquivoTiss) return;
    TValidacaoInfo info;
    info.InitValues(ArquivoTiss, Filename, ElapsedTime);
    // The Id is given here, just before the insert that stores it.
    info.Id = vexo::xml::NewSequentialId();
    {
      // The block ends the connection right after the insert, so it is not held while the log
      // service is called.
      TConnection connection = TDatabase::CreateConnection();
      Insert(connection, info);
    }
    // Reached only after a successful insert: an exception from InitValues, the connection or the
    // insert jumps to the catch and nothing is reported.
    TLogManager::LogValidacaoInfo(info.Arquivo, info.ElapsedTime, info.VersaoTISS, info.TipoTransacao,
                                  info.SequencialTransacao, info.DataRegistroTransacao, info.HoraRegistroTransacao,
                                  TipoIdentificacaoPrestadorText(info.TipoIdentificacaoPrestador),
                                  info.IdentificaoPrestador, info.NomePrestador, info.CnesPrestador, info.Operadora);
  } catch (...) {
    // A run that cannot be recorded is not worth the user's attention.
  }
}

void TDataService::SincronizarMensagens(const std::vector<TMensagemDTO>& AMensagens,
                                        const std::function<void(int)>& AOnNewMessageProc) {
  int novas = 0;
  try {
    // One connection serves the whole synchronisation, and known holds every stored Id, so each
    // received message costs a set lookup instead of a query.
    TConnection connection = TDatabase::CreateConnection();
    std::set<std::string> known;
    {
      // The block ends the SELECT before the inserts run on the same connection.
      TStatement ids = connection.Prepare("SELECT ID FROM MENSAGEM");
      while (ids.Step()) known.insert(ids.ColumnText(0));
    }
    for (const TMensagemDTO& recebida : AMensagens) {
      if (known.count(recebida.Id) != 0) continue;
      ++novas;
      // A repeated Id in the same list is one message.
      known.insert(recebida.Id);
      // The inner try keeps one bad message from stopping the loop, so the rest of the list is
      // still stored.
      try {
        TMensagem mensagem;
        mensagem.InitValues(recebida);
        Insert(connection, mensagem);
      } catch (...) {
        // Dropped; the next synchronisation brings it again.
      }
    }
  } catch (...) {
    // The count so far still goes to the caller.
  }
  // Outside both try blocks, so it runs even when no connection could be opened (then with 0); an
  // exception from the callback itself reaches the caller.
  if (AOnNewMessageProc) AOnNewMessageProc(novas);
}

std::vector<TMensagem> TDataService::ListarMensagens() {
  TConnection connection = TDatabase::CreateConnection();
  // DATA_HORA is stored as "yyyy-mm-dd hh:nn:ss", so sorting the text descending puts the newest
  // first; equal date-times fall back to ID order, which keeps the list the same between calls.
  TStatement select = connection.Prepare(
      "SELECT ID, LIDA, EXCLUIDA, CATEGORIA, PRIORIDADE, REMETENTE, DATA_HORA, ASSUNTO, TIPO_CONTEUDO, CONTEUDO, "
      "LINK_LABEL, LINK_URL FROM MENSAGEM WHERE EXCLUIDA = 0 ORDER BY DATA_HORA DESC, ID");
  std::vector<TMensagem> list;
  while (select.Step()) {
    TMensagem m;
    m.Id = select.ColumnText(0);
    m.Lida = select.ColumnInt64(1) != 0;
    m.Excluida = select.ColumnInt64(2) != 0;
    // A stored text that matches no value falls back to the first value of its enumeration instead
    // of failing the whole list.
    m.Categoria = FromStored<TEnumCategoria>(select.ColumnText(3), {cmMensagem, cmAnuncio, cmAtualizacao},
                                             CategoriaText, cmMensagem);
    m.Prioridade =
        FromStored<TEnumPrioridade>(select.ColumnText(4), {pNormal, pBaixa, pUrgente}, PrioridadeText, pNormal);
    m.Remetente = select.ColumnText(5);
    m.DataHora = select.ColumnText(6);
    m.Assunto = select.ColumnText(7);
    m.TipoConteudo =
        FromStored<TEnumTipoConteudo>(select.ColumnText(8), {tcTexto, tcRichText, txHtml}, TipoConteudoText, tcTexto);
    m.Conteudo = select.ColumnText(9);
    m.LinkLabel = select.ColumnText(10);
    m.LinkUrl = select.ColumnText(11);
    list.push_back(std::move(m));
  }
  return list;
}

void TDataService::MarcarComoLida(const std::string& Id) {
  TConnection connection = TDatabase::CreateConnection();
  // An Id that matches no row changes nothing and raises nothing.
  connection.Prepare("UPDATE MENSAGEM SET LIDA = 1 WHERE ID = ?").BindText(1, Id).Run();
}

std::vector<TValidacaoInfo> TDataService::ListarValidacoes() {
  TConnection connection = TDatabase::CreateConnection();
  // rowid normally grows with each insert, so this is the order in which runs were recorded, not
  // DataHoraValidacao order.
  TStatement select = connection.Prepare(
      "SELECT ID, ARQUIVO, DATA_HORA_VALIDACAO, ELAPSED_TIME, VERSAO_TISS, TIPO_TRANSACAO, SEQUENCIAL_TRANSACAO, "
      "DATA_REGISTRO_TRANSACAO, HORA_REGISTRO_TRANSACAO, TIPO_IDENTIFICACAO_PRESTADOR, IDENTIFICAO_PRESTADOR, "
      "NOME_PRESTADOR, CNES_PRESTADOR, OPERADORA FROM VALIDACAO_INFO ORDER BY rowid");
  std::vector<TValidacaoInfo> list;
  while (select.Step()) {
    TValidacaoInfo v;
    v.Id = select.ColumnText(0);
    v.Arquivo = select.ColumnText(1);
    v.DataHoraValidacao = select.ColumnText(2);
    v.ElapsedTime = static_cast<int>(select.ColumnInt64(3));
    v.VersaoTISS = select.ColumnText(4);
    v.TipoTransacao = select.ColumnText(5);
    v.SequencialTransacao = select.ColumnText(6);
    v.DataRegistroTransacao = select.ColumnText(7);
    v.HoraRegistroTransacao = select.ColumnText(8);
    v.TipoIdentificacaoPrestador = StoredTipoIdentificacao(select.ColumnText(9));
    v.IdentificaoPrestador = select.ColumnText(10);
    v.NomePrestador = select.ColumnText(11);
    v.CnesPrestador = select.ColumnText(12);
    v.Operadora = select.ColumnText(13);
    list.push_back(std::move(v));
  }
  return list;
}

}  // namespace quelvar
