// Validates generated monitoring files of growing size (10,000 guides by default, with procedures,
// packages and TUSS look-ups in every guide) and prints, per size, the time to bind the file, to run
// the monitoring lote (the guide tree on every guide) and to run the whole validator, with the time per
// guide, so that a cost that grows faster than the file shows as a growing time per guide. The files
// are valid against their schema and carry their right hash, so the figures time a valid file.
//
// With --against-xmllint it writes one such file instead and times `tissprobe check` on it side by side
// with `xmllint --noout --nonet --schema` and the file's own schema, in alternating runs, with the peak
// memory of each (the figures of bench_check, for the monitoring file). check reads the bench's own
// tuss.db, which holds the file's codes, so the file is valid in every way.
//
//   bench_monitoring [guides...]        default: 1000 5000 10000
//   bench_monitoring --against-xmllint [--guides N] [--runs N] [--probe PATH] [--xmllint PATH] [--keep]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.h"
#include "tiss/binding/factory.h"
#include "tiss/validation/hash.h"
#include "tiss/validation/monitoramento.h"
#include "tiss/validation/sqlite.h"
#include "tiss/validation/tree.h"
#include "tiss/validation/tuss.h"
#include "tiss/validation/tuss_schema.h"
#include "tiss/validation/validator.h"
#include "xml/xml.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace vexo::tiss;
using namespace vexo::tiss::validation;

const std::string kSchema = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissMonitoramentoV3_03_03.xsd";

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string Codigo(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", 10000000 + n);
  return text;
}

// A tuss.db of the real schema with as many terms as the real tables carry: 6,000 procedures in
// table 22 with their table-64 periods, the table codes, 30 groups and 5,570 municipalities.
void CriarTussDb(const std::string& path) {
  vexo::db::TConnection db(path, vexo::db::TOpenMode::ReadWriteCreate);
  db.Execute(kTussSchemaSql);
  vexo::db::TTransaction transaction(db);
  for (const char* tabela : {"00", "18", "19", "20", "22", "90", "98"})
    db.Prepare("INSERT INTO TB_TUSS_87 VALUES (?1, '2009-01-01', '2009-01-01')").BindText(1, tabela).Run();
  for (int g = 0; g < 30; ++g) {
    char grupo[8];
    std::snprintf(grupo, sizeof grupo, "%03d", g);
    db.Prepare("INSERT INTO TB_TUSS_63 VALUES (?1, '2016-01-01', '2016-01-01')").BindText(1, grupo).Run();
  }
  auto termo = db.Prepare("INSERT INTO TB_TUSS_22 VALUES (?1, '2014-01-01', '2014-01-01')");
  auto periodo = db.Prepare("INSERT INTO TB_TUSS_64 VALUES ('22', ?1, 0, NULL, '2014-01-01', NULL, '2014-01-01')");
  for (int n = 0; n < 6000; ++n) {
    termo.Reset();
    termo.BindText(1, Codigo(n)).Run();
    periodo.Reset();
    periodo.BindText(1, Codigo(n)).Run();
  }
  auto cidade = db.Prepare("INSERT INTO TB_CIDADE VALUES (?1)");
  for (int n = 0; n < 5570; ++n) {
    cidade.Reset();
    cidade.BindText(1, std::to_string(1100015 + n * 97)).Run();
  }
  transaction.Commit();
}

std::string E(const char* nome, const std::string& valor, const char* recuo = "        ") {
  return std::string(recuo) + "<ans:" + nome + ">" + valor + "</ans:" + nome + ">\n";
}

std::string Procedimento(int n, const std::string& tabela, const std::string& codigo, bool pacote) {
  std::string p = "        <ans:procedimentos>\n          <ans:identProcedimento>\n";
  p += E("codigoTabela", tabela, "            ");
  p += "            <ans:Procedimento>\n";
  p += E("codigoProcedimento", codigo, "              ");
  p += "            </ans:Procedimento>\n          </ans:identProcedimento>\n";
  p += E("quantidadeInformada", "1", "          ");
  p += E("valorInformado", "25.00", "          ");
  p += E("quantidadePaga", "1", "          ");
  p += E("valorPagoProc", "20.00", "          ");
  p += E("valorPagoFornecedor", "0", "          ");
  p += E("valorCoParticipacao", "1.00", "          ");
  if (pacote) {
    for (int i = 0; i < 3; ++i) {
      p += "          <ans:detalhePacote>\n";
      p += E("codigoTabela", "22", "            ");
      p += E("codigoProcedimento", Codigo((n * 7 + i) % 6000), "            ");
      p += E("quantidade", "1", "            ");
      p += "          </ans:detalhePacote>\n";
    }
  }
  return p + "        </ans:procedimentos>\n";
}

// A guide of SP/SADT as operators send them: provider, beneficiary with card, dates, values and four
// entries, one of them a package of three items.
std::string Guia(int n) {
  const std::string num = std::to_string(n);
  std::string g = "      <ans:guiaMonitoramento>\n";
  g += E("tipoRegistro", "1");
  g += E("versaoTISSPrestador", "019");  // a code of the schema's list of provider versions
  g += E("formaEnvio", "1");
  g += "        <ans:dadosContratadoExecutante>\n";
  g += E("CNES", "1234567", "          ");
  g += E("identificadorExecutante", "1", "          ");
  g += E("codigoCNPJ_CPF", "11222333000181", "          ");
  g += E("municipioExecutante", std::to_string(1100015 + (n % 5570) * 97), "          ");
  g += "        </ans:dadosContratadoExecutante>\n";
  g += "        <ans:dadosBeneficiario>\n          <ans:identBeneficiario>\n";
  g += E("numeroCartaoNacionalSaude", "898001234567018", "            ");
  g += "          </ans:identBeneficiario>\n";
  g += E("numeroRegistroPlano", "PLANO" + num, "          ");
  g += "        </ans:dadosBeneficiario>\n";
  g += E("tipoEventoAtencao", "2");
  g += E("origemEventoAtencao", "1");
  g += E("numeroGuia_prestador", "P" + num);
  g += E("numeroGuia_operadora", "OP" + num);
  g += E("identificacaoReembolso", "00000000000000000000");
  g += E("dataRealizacao", "2023-01-05");
  g += E("dataProtocoloCobranca", "2023-01-20");
  g += E("dataProcessamentoGuia", "2023-01-25");
  g += E("caraterAtendimento", "1");
  g += E("tipoAtendimento", "04");
  g += "        <ans:valoresGuia>\n";
  g += E("valorTotalInformado", "100.00", "          ");
  g += E("valorProcessado", "100.00", "          ");
  g += E("valorTotalPagoProcedimentos", "80.00", "          ");
  for (const char* zero : {"valorTotalDiarias", "valorTotalTaxas", "valorTotalMateriais", "valorTotalOPME",
                           "valorTotalMedicamentos", "valorGlosaGuia"})
    g += E(zero, "0", "          ");
  g += E("valorPagoGuia", "80.00", "          ");
  g += E("valorPagoFornecedores", "0", "          ");
  g += E("valorTotalTabelaPropria", "0", "          ");
  g += E("valorTotalCoParticipacao", "4.00", "          ");
  g += "        </ans:valoresGuia>\n";
  for (int p = 0; p < 3; ++p) g += Procedimento(n, "22", Codigo((n * 3 + p) % 6000), false);
  g += Procedimento(n, "90", "PCT" + num, true);
  return g + "      </ans:guiaMonitoramento>\n";
}

std::string Arquivo(int guias) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\n"
      "  <ans:cabecalho>\n    <ans:identificacaoTransacao>\n"
      "      <ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>\n      <ans:numeroLote>1</ans:numeroLote>\n"
      "      <ans:competenciaLote>202301</ans:competenciaLote>\n"
      "      <ans:dataRegistroTransacao>2023-02-10</ans:dataRegistroTransacao>\n"
      "      <ans:horaRegistroTransacao>08:30:00</ans:horaRegistroTransacao>\n"
      "    </ans:identificacaoTransacao>\n    <ans:registroANS>123456</ans:registroANS>\n"
      "    <ans:versaoPadrao>3.03.03</ans:versaoPadrao>\n  </ans:cabecalho>\n"
      "  <ans:Mensagem>\n    <ans:operadoraParaANS>\n";
  for (int n = 1; n <= guias; ++n) text += Guia(n);
  text +=
      "    </ans:operadoraParaANS>\n  </ans:Mensagem>\n  <ans:epilogo>\n"
      "    <ans:hash>0123456789abcdef0123456789abcdef</ans:hash>\n  </ans:epilogo>\n</ans:mensagemEnvioANS>\n";
  // The right hash in place of the stand-in (the texts before the epilogue decide it).
  const std::string hash =
      THashCalculator::Calculate(vexo::xml::TXml::Create(text)->DocumentNode(), vexo::xml::TTextEncoding::Ansi);
  text.replace(text.find("0123456789abcdef0123456789abcdef"), hash.size(), hash);
  return text;
}

const TRuleRow& LinhaDoLote() {
  for (const TRuleRow& raiz : TissValidatorRoots())
    for (const TRuleRow& filho : raiz.Children)
      if (std::string(filho.Name) == "tiss.monitoramento.loteguias") return filho;
  throw std::runtime_error("no monitoring lote in the tree");
}

// ---- side by side with xmllint --------------------------------------------------------------------

using bench::Arg;
using bench::BestOf;
using bench::Flag;

int AgainstXmllint(int argc, char** argv) {
  const int guias = std::max(1, std::atoi(Arg(argc, argv, "--guides", "10000").c_str()));
  const int runs = std::max(1, std::atoi(Arg(argc, argv, "--runs", "3").c_str()));
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string probe =
      Arg(argc, argv, "--probe", (self.parent_path().parent_path() / "tools" / "tissprobe" / "tissprobe").string());
  const std::string xmllint = Arg(argc, argv, "--xmllint", "xmllint");

  const fs::path dir = fs::temp_directory_path() / ("bench_monitoring_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / ("monitoramento_" + std::to_string(guias) + ".xml")).string();
  {
    const std::string texto = Arquivo(guias);
    std::ofstream(file, std::ios::binary) << texto;
    std::printf("file: %s, %.1f MB, %d guides\n", file.c_str(), texto.size() / 1e6, guias);
  }
  const std::string tussPath = (dir / "tuss.db").string();
  CriarTussDb(tussPath);

  const auto [bestLint, bestCheck] =
      BestOf(runs, {xmllint, "--noout", "--nonet", "--schema", kSchema, file}, {probe, "check", file, "--tuss", tussPath}, dir);
  const double ratio = bestCheck.seconds / bestLint.seconds;
  std::printf("best of %d: xmllint %.2f s, peak %.0f MB; check %.2f s, peak %.0f MB\n", runs, bestLint.seconds,
              bestLint.peakKb / 1024.0, bestCheck.seconds, bestCheck.peakKb / 1024.0);
  std::printf("time ratio check/xmllint: %.2f; peak memory check/xmllint: %.2f\n", ratio,
              static_cast<double>(bestCheck.peakKb) / static_cast<double>(bestLint.peakKb));
  bench::RemoveUnlessKept(argc, argv, dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (Flag(argc, argv, "--against-xmllint")) return AgainstXmllint(argc, argv);
  std::vector<int> tamanhos;
  for (int i = 1; i < argc; ++i) tamanhos.push_back(std::stoi(argv[i]));
  if (tamanhos.empty()) tamanhos = {1000, 5000, 10000};

  const fs::path dir = fs::temp_directory_path() / "quelvar_bench_monitoring";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string tussPath = (dir / "tuss.db").string();
  CriarTussDb(tussPath);

  std::printf("%8s %9s %9s %10s %10s %12s %9s %9s\n", "guides", "MB", "bind s", "lote s", "validator s",
              "lote us/guide", "findings", "errors");
  for (int guias : tamanhos) {
    const std::string texto = Arquivo(guias);

    auto t0 = Clock::now();
    auto xml = vexo::xml::TXml::Create(texto);
    auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml);
    auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(arquivo);
    const double bind = Seconds(t0);

    TRuleContext context;
    context.ArquivoTiss = arquivo;
    context.VersaoTiss = arquivo->Versao();
    context.TussManager = std::make_shared<TTussDatabase>(tussPath);
    t0 = Clock::now();
    auto lote = BuildRule(LinhaDoLote(), context);
    monitoramento->Accept(*lote);
    const double tempoLote = Seconds(t0);
    const int achados = lote->ValidationMessages()->Count();

    // The whole validator: namespace, XSD schema, the lote and the hash.
    // The errors the whole validator finds: none in these files.
    double tempoValidator = -1;
    int erros = -1;
    try {
      t0 = Clock::now();
      TTissValidator validator(arquivo, kSchema, std::make_shared<TTussDatabase>(tussPath));
      const auto mensagens = validator.Validate();
      tempoValidator = Seconds(t0);
      erros = 0;
      for (const auto& mensagem : *mensagens)
        if (mensagem->MsgType() == vexo::xml::mtError || mensagem->MsgType() == vexo::xml::mtFatal) {
          if (erros++ == 0) std::printf("first error: %s\n", mensagem->Reason().c_str());
        }
    } catch (const std::exception& e) {
      std::printf("validator: %s\n", e.what());
    }

    std::printf("%8d %9.1f %9.2f %10.2f %10.2f %12.1f %9d %9d\n", guias, texto.size() / 1048576.0, bind,
                tempoLote, tempoValidator, tempoLote * 1e6 / guias, achados, erros);
  }
  fs::remove_all(dir);
  return 0;
}
