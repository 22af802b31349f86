/*
 * Exercises the local SQLite store through TDatabase and TDataService inside a per-test product
 * folder from the SettingsTest fixture. Each test either runs TDatabase::Update to create or
 * migrate the file, or first plants an old or corrupt file and then runs it. It then drives the
 * data-service calls and checks their results alongside the raw rows read back through a separate
 * TConnection. Message tests feed received-form TMensagemDTO values from Recebida and check
 * conversion, deduplication and read state, while run tests bind TISS fixture files and check the
 * header values recorded in VALIDACAO_INFO.
 */
#include "app/core/database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/core/dataservice.h"
#include "settings_fixture.h"
#include "tiss/binding/factory.h"
#include "tiss/core/interfaces.h"
#include "xml/codec.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;
using vexo::db::TConnection;
using vexo::db::TOpenMode;

class LocalDatabase : public test::SettingsTest {
protected:
  // The file that tests plant, corrupt or inspect; the migration and set-aside tests only mean
  // something because TDatabase opens this same path.
  fs::path DbPath() const { return ProductFolder() / "quelvartiss.db"; }

  static std::vector<std::string> Columns(TConnection& connection, const std::string& table) {
    std::vector<std::string> names;
    auto info = connection.Prepare("PRAGMA table_info(" + table + ")");
    while (info.Step()) names.push_back(info.ColumnText(1));
    return names;
  }

  // Builds a message in the received form that converts cleanly: exact-case Categoria, Prioridade
  // and TipoConteudo values and an ISO date-time with a "T". Tests change one field to make
  // conversion fail. The id is repeated in the subject and link so rows can be told apart.
  static TMensagemDTO Recebida(const std::string& id, const std::string& dataHora = "2024-05-01T10:20:30") {
    TMensagemDTO m;
    m.Id = id;
    m.Publicada = true;
    m.Categoria = "Mensagem";
    m.Prioridade = "Normal";
    m.Remetente = "Suporte";
    m.DataHora = dataHora;
    m.Assunto = "Assunto " + id;
    m.TipoConteudo = "Text";
    m.Conteudo = "Conteúdo";
    m.LinkUrl = "https://exemplo.test/" + id;
    return m;
  }

  // The factory chooses the TISS file type from the parsed text, giving the object that
  // SalvarValidacaoInfo and InitValues read the header from.
  static std::shared_ptr<vexo::tiss::IArquivoTiss> Bind(const std::string& text) {
    vexo::tiss::TArquivoTissFactory factory;
    return factory.GetNewArquivoTiss(vexo::xml::TXml::Create(text));
  }
};

// Pins the exact names and order of both tables' columns, including the stored spelling
// IDENTIFICAO_PRESTADOR. An empty SetAsideFileName means no existing file was moved away.
TEST_F(LocalDatabase, UpdateMakesBothTablesWithTheStoredColumnNames) {
  const TDatabaseUpdate update = TDatabase::Update();
  ASSERT_TRUE(update.Ok) << update.Error;
  EXPECT_TRUE(update.SetAsideFileName.empty());
  EXPECT_TRUE(fs::exists(DbPath()));
  TConnection connection = TDatabase::CreateConnection();
  EXPECT_EQ(Columns(connection, "VALIDACAO_INFO"),
            (std::vector<std::string>{"ID", "ARQUIVO", "DATA_HORA_VALIDACAO", "ELAPSED_TIME", "VERSAO_TISS",
                                      "TIPO_TRANSACAO", "SEQUENCIAL_TRANSACAO", "DATA_REGISTRO_TRANSACAO",
                                      "HORA_REGISTRO_TRANSACAO", "TIPO_IDENTIFICACAO_PRESTADOR", "IDENTIFICAO_PRESTADOR",
                                      "NOME_PRESTADOR", "CNES_PRESTADOR", "OPERADORA"}));
  EXPECT_EQ(Columns(connection, "MENSAGEM"),
            (std::vector<std::string>{"ID", "LIDA", "EXCLUIDA", "CATEGORIA", "PRIORIDADE", "REMETENTE", "DATA_HORA",
                                      "ASSUNTO", "TIPO_CONTEUDO", "CONTEUDO", "LINK_LABEL", "LINK_URL"}));
  // A second start changes nothing.
  EXPECT_TRUE(TDatabase::Update().Ok);
}

TEST_F(LocalDatabase, OlderFileMissingColumnsKeepsItsRowsAndGainsTheColumns) {
  fs::create_directories(ProductFolder());
  {
    // Plants MENSAGEM with only ten of its twelve columns plus one row, and no VALIDACAO_INFO
    // table at all. The inner scope closes this connection before Update opens the file.
    TConnection old(DbPath().string(), TOpenMode::ReadWriteCreate);
    old.Execute(
        "CREATE TABLE MENSAGEM (ID TEXT NOT NULL PRIMARY KEY, LIDA INTEGER, EXCLUIDA INTEGER, CATEGORIA TEXT, "
        "PRIORIDADE TEXT, REMETENTE TEXT, DATA_HORA TEXT, ASSUNTO TEXT, TIPO_CONTEUDO TEXT, CONTEUDO TEXT);"
        "INSERT INTO MENSAGEM VALUES ('m1', 0, 0, 'MENSAGEM', 'NORMAL', 'Suporte', '2023-01-02 03:04:05', 'Antiga', "
        "'TEXT', 'Olá');");
  }
  // Update must add the two link columns and create VALIDACAO_INFO in place; an empty
  // SetAsideFileName shows the old file was kept rather than replaced.
  const TDatabaseUpdate update = TDatabase::Update();
  ASSERT_TRUE(update.Ok) << update.Error;
  EXPECT_TRUE(update.SetAsideFileName.empty());

  // The old row survives. Its new LINK_URL column reads back as empty, and LIDA=0 keeps it counted
  // as unread. The planted row stores upper-case forms ('MENSAGEM', 'NORMAL', 'TEXT') and a
  // space-separated date, as later tests show converted rows do.
  const auto mensagens = TDataService::ListarMensagens();
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Id, "m1");
  EXPECT_EQ(mensagens[0].Assunto, "Antiga");
  EXPECT_EQ(mensagens[0].LinkUrl, "");
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 1);
  TConnection connection = TDatabase::CreateConnection();
  // Twelve and fourteen are the full column counts asserted in the first test.
  EXPECT_EQ(Columns(connection, "MENSAGEM").size(), 12u);
  EXPECT_EQ(Columns(connection, "VALIDACAO_INFO").size(), 14u);
}

TEST_F(LocalDatabase, UnreadableFileIsSetAsideWithItsDateAndANewOneMade) {
  fs::create_directories(ProductFolder());
  // 4096 bytes of 'x' are not a database file, so Update must fail to open it as one.
  const std::string garbage(4096, 'x');
  WriteRaw(DbPath(), garbage);
  const TDatabaseUpdate update = TDatabase::Update();
  ASSERT_TRUE(update.Ok) << update.Error;
  // The unreadable file is moved aside and a new database is made. The test checks that the moved
  // copy sits in the same folder, starts with "quelvartiss-", ends in ".db" and holds the same
  // bytes.
  ASSERT_FALSE(update.SetAsideFileName.empty());
  const fs::path aside = update.SetAsideFileName;
  EXPECT_EQ(aside.parent_path(), ProductFolder());
  EXPECT_EQ(aside.filename().string().rfind("quelvartiss-", 0), 0u) << aside;
  EXPECT_EQ(aside.extension(), ".db");
  EXPECT_EQ(ReadRaw(aside), garbage);
  // A zero count shows the replacement database is usable straight away.
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 0);
}

TEST_F(LocalDatabase, ALockHeldByAnotherWriterIsWaitedForNotTurnedIntoLostRows) {
  ASSERT_TRUE(TDatabase::Update().Ok);
  TConnection other = TDatabase::CreateConnection();
  // BEGIN IMMEDIATE takes the write lock on this second connection and keeps it until the COMMIT
  // below.
  other.Execute("BEGIN IMMEDIATE");
  other.Execute("INSERT INTO MENSAGEM (ID, LIDA, EXCLUIDA) VALUES ('outra', 1, 0)");
  // Releases the lock after about 300 ms from another thread, while the main thread is already
  // blocked inside SincronizarMensagens.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Execute("COMMIT");
  });
  int novas = -1;
  // The callback receives how many messages this synchronisation counted as new.
  TDataService::SincronizarMensagens({Recebida("a"), Recebida("b")}, [&](int n) { novas = n; });
  release.join();
  // Both messages must be stored once the lock is released, not dropped. The listing then holds
  // them plus the other writer's row: 2 + 1 = 3.
  EXPECT_EQ(novas, 2);
  EXPECT_EQ(TDataService::ListarMensagens().size(), 3u);
}

TEST_F(LocalDatabase, ASecondSynchronisationStoresOnlyNewMessages) {
  ASSERT_TRUE(TDatabase::Update().Ok);
  int novas = -1;
  // a and b carry distinct dates so the newest-first order can be checked later.
  TDataService::SincronizarMensagens({Recebida("a", "2024-05-01T10:00:00"), Recebida("b", "2024-05-02T10:00:00")},
                                     [&](int n) { novas = n; });
  EXPECT_EQ(novas, 2);
  TDataService::MarcarComoLida("a");

  // a and b are already stored, so only c counts (1). The repeat below finds nothing new (0). c's
  // "Z" suffix is dropped, and its date is stored as "2024-05-03 08:00:00".
  TDataService::SincronizarMensagens({Recebida("a"), Recebida("b"), Recebida("c", "2024-05-03T08:00:00Z")},
                                     [&](int n) { novas = n; });
  EXPECT_EQ(novas, 1);
  TDataService::SincronizarMensagens({Recebida("a"), Recebida("b"), Recebida("c")}, [&](int n) { novas = n; });
  EXPECT_EQ(novas, 0);

  // The order is c, b, a because a and b keep their first dates (May 1 and 2), not the default
  // date resent here. Only b and c are unread, giving 2.
  const auto mensagens = TDataService::ListarMensagens();
  ASSERT_EQ(mensagens.size(), 3u);
  EXPECT_EQ(mensagens[0].Id, "c");  // newest first
  EXPECT_EQ(mensagens[0].DataHora, "2024-05-03 08:00:00");
  EXPECT_EQ(mensagens[2].Id, "a");
  EXPECT_TRUE(mensagens[2].Lida);  // the stored row is not replaced
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);
}

// Four messages have one field out of the exact received form (upper-case category, unknown
// priority, lower-case "html", date "ontem"), and none of them is stored. The count still includes
// them: 4 rejected plus 1 distinct good message is 5, with the repeated boa counted once.
TEST_F(LocalDatabase, MessagesThatDoNotConvertAreDroppedButCounted) {
  ASSERT_TRUE(TDatabase::Update().Ok);
  TMensagemDTO capitais = Recebida("capitais");
  capitais.Categoria = "MENSAGEM";
  TMensagemDTO prioridade = Recebida("prioridade");
  prioridade.Prioridade = "Alta";
  TMensagemDTO conteudo = Recebida("conteudo");
  conteudo.TipoConteudo = "html";
  TMensagemDTO data = Recebida("data", "ontem");
  TMensagemDTO boa = Recebida("boa");
  boa.Categoria = "Atualizacao";
  boa.Prioridade = "Urgente";
  boa.TipoConteudo = "RichText";
  int novas = -1;
  TDataService::SincronizarMensagens({capitais, prioridade, conteudo, data, boa, boa}, [&](int n) { novas = n; });
  EXPECT_EQ(novas, 5);  // the repeated one is one message
  const auto mensagens = TDataService::ListarMensagens();
  ASSERT_EQ(mensagens.size(), 1u);
  EXPECT_EQ(mensagens[0].Id, "boa");
  EXPECT_EQ(mensagens[0].Categoria, cmAtualizacao);
  EXPECT_EQ(mensagens[0].Prioridade, pUrgente);
  EXPECT_EQ(mensagens[0].TipoConteudo, tcRichText);
  EXPECT_FALSE(mensagens[0].Lida);
  TConnection connection = TDatabase::CreateConnection();
  // The raw columns show that the stored forms are upper case, while the converted fields compare
  // equal to the enum values.
  auto stored = connection.Prepare("SELECT CATEGORIA, PRIORIDADE, TIPO_CONTEUDO FROM MENSAGEM");
  ASSERT_TRUE(stored.Step());
  EXPECT_EQ(stored.ColumnText(0), "ATUALIZACAO");
  EXPECT_EQ(stored.ColumnText(1), "URGENTE");
  EXPECT_EQ(stored.ColumnText(2), "RICHTEXT");
}

// Converts straight through TMensagem::InitValues without a database. Received forms are
// case-sensitive, and dates must be real calendar dates with nothing trailing.
TEST(ReceivedMessage, ConvertsTheReceivedFormsExactly) {
  struct Case {
    const char* categoria;
    const char* prioridade;
    const char* tipo;
    const char* dataHora;
    const char* error;  // null: converts
  };
  const Case cases[] = {
      {"Mensagem", "Normal", "Text", "2024-05-01T10:20:30", nullptr},
      {"Anuncio", "Baixa", "Html", "2024-05-01T10:20", nullptr},
      {"Atualizacao", "Urgente", "RichText", "2024-05-01T10:20:30.123-03:00", nullptr},
      {"MENSAGEM", "Normal", "Text", "2024-05-01T10:20:30", "Categoria desconhecida: MENSAGEM"},
      {"Mensagem", "normal", "Text", "2024-05-01T10:20:30", "Prioridade desconhecida: normal"},
      {"Mensagem", "Normal", "TEXT", "2024-05-01T10:20:30", "TipoConteudo desconhecido: TEXT"},
      {"Mensagem", "Normal", "Text", "2024-02-30T10:20:30", "DataHora inválida: 2024-02-30T10:20:30"},
      {"Mensagem", "Normal", "Text", "2024-05-01T10:20:30 lixo", "DataHora inválida: 2024-05-01T10:20:30 lixo"},
  };
  for (const Case& c : cases) {
    TMensagemDTO dto;
    dto.Id = "x";
    dto.Categoria = c.categoria;
    dto.Prioridade = c.prioridade;
    dto.TipoConteudo = c.tipo;
    dto.DataHora = c.dataHora;
    TMensagem m;
    if (c.error == nullptr) {
      // Every valid case reduces to a 19-character "YYYY-MM-DD HH:MM:SS" beginning "2024-05-01
      // 10:20". "10:20" gains seconds, and ".123-03:00" is dropped without shifting the hour.
      EXPECT_NO_THROW(m.InitValues(dto)) << c.dataHora;
      EXPECT_EQ(m.DataHora.substr(0, 16), "2024-05-01 10:20");
      EXPECT_EQ(m.DataHora.size(), 19u);
    } else {
      // A rejected value must raise EMensagemConversionError, whose message names the field and
      // echoes the rejected text. For example, 2024-02-30 fails because February has no 30th day.
      try {
        m.InitValues(dto);
        ADD_FAILURE() << "converted: " << c.error;
      } catch (const EMensagemConversionError& e) {
        EXPECT_EQ(e.Message(), c.error);
      }
    }
  }
}

TEST_F(LocalDatabase, RunOfAMessageRecordsItsHeaderAndProvider) {
  ASSERT_TRUE(TDatabase::Update().Ok);
  const std::string original = vexo::xml::ReadAnsiFile(QUELVAR_FIXTURES_DIR "/app/lote_sp_sadt_valido_3_00_01.xml");
  // The same file sent under the provider's code at the operator, which names the executing provider.
  std::string porCodigo = original;
  const std::string cnpj = "<ans:CNPJ>11222333000181</ans:CNPJ>";
  ASSERT_NE(porCodigo.find(cnpj), std::string::npos);
  // Replaces only the first CNPJ element, so the header's provider is now identified by its code
  // at the operator.
  porCodigo.replace(porCodigo.find(cnpj), cnpj.size(), "<ans:codigoPrestadorNaOperadora>1234</ans:codigoPrestadorNaOperadora>");
  struct Case {
    std::string text;
    TEnumTipoIdentificacaoPrestador tipo;
    const char* stored;
    const char* identificacao;
    const char* nome;
  };
  const Case cases[] = {
      {original, TEnumTipoIdentificacaoPrestador::Cnpj, "CNPJ", "11222333000181", ""},
      {porCodigo, TEnumTipoIdentificacaoPrestador::CodigoNaOperadora, "CODIGO_NA_OPERADORA", "1234", "Clinica Sol"},
  };
  // Runs accumulate across cases, so after case i there are i+1 rows, and the test expects the
  // newest at index i.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TDataService::SalvarValidacaoInfo(Bind(c.text), "/home/x/lote.xml", 321);
    const auto runs = TDataService::ListarValidacoes();
    ASSERT_EQ(runs.size(), i + 1);
    const TValidacaoInfo& v = runs[i];
    // A 38-character id opening with a brace is the length of a 36-character GUID inside braces.
    EXPECT_EQ(v.Id.size(), 38u);
    EXPECT_EQ(v.Id.front(), '{');
    EXPECT_EQ(v.Arquivo, "/home/x/lote.xml");
    // 19 characters matches the date-time length that the message tests show for converted dates.
    EXPECT_EQ(v.DataHoraValidacao.size(), 19u);
    EXPECT_EQ(v.ElapsedTime, 321);
    EXPECT_EQ(v.VersaoTISS, "3.00.01");
    EXPECT_EQ(v.TipoTransacao, "tmEnvioLoteGuias");
    EXPECT_EQ(v.SequencialTransacao, "2");
    EXPECT_EQ(v.DataRegistroTransacao, "2014-03-10");
    EXPECT_EQ(v.HoraRegistroTransacao, "10:15:00");
    EXPECT_EQ(v.TipoIdentificacaoPrestador, c.tipo);
    EXPECT_EQ(v.IdentificaoPrestador, c.identificacao);
    EXPECT_EQ(v.NomePrestador, c.nome);
    EXPECT_EQ(v.CnesPrestador, "");
    EXPECT_EQ(v.Operadora, "123456");
    TConnection connection = TDatabase::CreateConnection();
    // The enum is stored as text, and its stored spelling differs from the enum name
    // (CodigoNaOperadora is stored as CODIGO_NA_OPERADORA).
    auto stored = connection.Prepare("SELECT TIPO_IDENTIFICACAO_PRESTADOR FROM VALIDACAO_INFO WHERE ID = ?");
    stored.BindText(1, v.Id);
    ASSERT_TRUE(stored.Step());
    EXPECT_EQ(stored.ColumnText(0), c.stored);
  }
}

// A monitoring file carries no transaction sequence and identifies no provider. Those fields stay
// empty with type NaoIdentificado, while the date, time and operator are still recorded.
TEST_F(LocalDatabase, RunOfAMonitoringFileHasNoSequenceAndAnUnidentifiedProvider) {
  ASSERT_TRUE(TDatabase::Update().Ok);
  auto arquivo = Bind(vexo::xml::ReadAnsiFile(QUELVAR_FIXTURES_DIR "/tiss/monitoramento/guias_1_05_00.xml"));
  TDataService::SalvarValidacaoInfo(arquivo, "monitoramento.xml", 5);
  const auto runs = TDataService::ListarValidacoes();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].TipoTransacao, "tmMonitoramento");
  EXPECT_EQ(runs[0].SequencialTransacao, "");
  EXPECT_EQ(runs[0].DataRegistroTransacao, "2023-02-10");
  EXPECT_EQ(runs[0].HoraRegistroTransacao, "08:30:00");
  EXPECT_EQ(runs[0].Operadora, "123456");
  EXPECT_EQ(runs[0].TipoIdentificacaoPrestador, TEnumTipoIdentificacaoPrestador::NaoIdentificado);
  EXPECT_EQ(runs[0].IdentificaoPrestador, "");
}

// A file's text whose parsed (libxml2) document must never be asked for: what the run record and the
// inspector need is read from the node tree the file was bound from.
class TreeOnlyXml : public vexo::xml::IXml {
public:
  // Every member except XmlDocument forwards to a real TXml built from the same text, so parsing,
  // the node tree and validation behave normally.
  explicit TreeOnlyXml(std::string text) : FXml(vexo::xml::TXml::Create(std::move(text))) {}
  const std::string& Xml() const override { return FXml->Xml(); }
  std::shared_ptr<vexo::xml::IXmlDocumentNode> DocumentNode() override { return FXml->DocumentNode(); }
  // Any path that asks for a libxml2 document throws here, failing the ASSERT_NO_THROW checks in
  // the test below.
  std::shared_ptr<xmlDoc> XmlDocument() override { throw std::logic_error("a second document of the file"); }
  void Validate() override { FXml->Validate(); }
  void Validate(const std::shared_ptr<vexo::xml::TXmlSchemaCollection>& Schema) override { FXml->Validate(Schema); }
  const vexo::xml::TXmlMessages& XmlErrors() override { return FXml->XmlErrors(); }

private:
  std::shared_ptr<vexo::xml::TXml> FXml;
};

// The consulta fixture's header carries all four values. The quality-monitoring fixture is
// expected to give only the operator. Both Informations() and InitValues must succeed using only
// the node tree.
TEST(ValidacaoInfo, HeaderValuesComeFromTheNodeTreeWithoutASecondDocument) {
  struct Case {
    const char* file;
    const char* identificacao;
    const char* nome;
    const char* operadora;
    const char* sequencial;
  };
  const Case cases[] = {
      {"conversion/lote_consulta_3_02_00.xml", "11222333000181", "CLÍNICA AURORA", "345678", "3201"},
      // Quality monitoring reads all four header values by name.
      {"tiss/monitoramento/smoke/qualidade_3_03_01.xml", "", "", "123456", ""},
  };
  for (const auto& c : cases) {
    auto xml = std::make_shared<TreeOnlyXml>(
        vexo::xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR "/") + c.file));
    std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
    vexo::tiss::TInformationGroups groups;
    ASSERT_NO_THROW(groups = arquivo->Informations()) << c.file;
    TValidacaoInfo info;
    ASSERT_NO_THROW(info.InitValues(arquivo, c.file, 1)) << c.file;
    EXPECT_EQ(info.IdentificaoPrestador, c.identificacao) << c.file;
    EXPECT_EQ(info.NomePrestador, c.nome) << c.file;
    EXPECT_EQ(info.Operadora, c.operadora) << c.file;
    EXPECT_EQ(info.SequencialTransacao, c.sequencial) << c.file;
    // When an information group follows the first, its first two values must equal the recorded
    // provider name and operator, so the inspector and the run record agree.
    if (groups.size() > 1) {
      const auto& lote = groups[1]->Values();
      EXPECT_EQ(lote[0]->Value(), c.nome) << c.file;
      EXPECT_EQ(lote[1]->Value(), c.operadora) << c.file;
    }
  }
}

TEST_F(LocalDatabase, RecordingARunNeverRaisesWhenTheDatabaseIsUnusable) {
  fs::create_directories(ProductFolder());
  // No Update call is made, so every service call meets the unreadable file.
  WriteRaw(DbPath(), std::string(4096, 'x'));
  auto arquivo = Bind(vexo::xml::ReadAnsiFile(QUELVAR_FIXTURES_DIR "/app/lote_sp_sadt_valido_3_00_01.xml"));
  // Recording a run must swallow database errors, even when the file is null.
  EXPECT_NO_THROW(TDataService::SalvarValidacaoInfo(arquivo, "lote.xml", 1));
  EXPECT_NO_THROW(TDataService::SalvarValidacaoInfo(nullptr, "lote.xml", 1));
  // A message query on the same file still throws ESqliteError, which shows the database really is
  // unusable and that only run recording stays silent.
  EXPECT_THROW(TDataService::QtdMensagensNaoLidas(), vexo::db::ESqliteError);
}

}  // namespace
}  // namespace quelvar
