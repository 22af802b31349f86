// Times the well-formedness parse and the XSD validation of a large TISS 4.01.00 batch against
// xmllint on the same file, and the error path on a file with 200,000 schema errors.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

#include "xml/schema.h"
#include "xml/xml.h"

namespace fs = std::filesystem;
using vexo::xml::TXmlSchemaCollection;

namespace {

const std::string kSchema = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissV4_01_00.xsd";
const int kGuides = 100;  // the most one batch may hold

// Measures wall time on the steady clock around a single call of `work`, so whatever the callable
// does, including any allocation and reading, is counted.
double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the fastest of `runs` calls rather than the mean, so one slow run from a cold cache does
// not drag the figure; with `runs` at 0 it would return 1e300.
double Best(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(work));
  return best;
}

// One SP/SADT procedure with `faults` (0 to 3) schema errors.
void AppendProcedure(std::string& out, const std::string& nl, int item, int faults) {
  // Every element starts with `nl` and then spaces, so with `oneLine` the newlines go but the
  // indentation spaces stay between elements.
  const std::string i6 = nl + "              ";
  const std::string i7 = i6 + "  ";
  out += nl + "            <ans:procedimentoExecutado>";
  out += i6 + "<ans:sequencialItem>" + std::to_string(item) + "</ans:sequencialItem>";
  out += i6 + "<ans:dataExecucao>2024-03-15</ans:dataExecucao>";
  out += i6 + "<ans:horaInicial>08:00:00</ans:horaInicial>";
  out += i6 + "<ans:horaFinal>08:30:00</ans:horaFinal>";
  out += i6 + "<ans:procedimento>";
  out += i7 + "<ans:codigoTabela>22</ans:codigoTabela>";
  out += i7 + "<ans:codigoProcedimento>40301630</ans:codigoProcedimento>";
  out += i7 + "<ans:descricaoProcedimento>HEMOGRAMA COM CONTAGEM DE PLAQUETAS OU FRAÇÕES</ans:descricaoProcedimento>";
  out += i6 + "</ans:procedimento>";
  out += i6 + (faults > 2 ? "<ans:quantidadeExecutada>1000</ans:quantidadeExecutada>" : "<ans:quantidadeExecutada>1</ans:quantidadeExecutada>");
  out += i6 + "<ans:viaAcesso>1</ans:viaAcesso>";
  out += i6 + "<ans:tecnicaUtilizada>1</ans:tecnicaUtilizada>";
  out += i6 + (faults > 0 ? "<ans:reducaoAcrescimo>um</ans:reducaoAcrescimo>" : "<ans:reducaoAcrescimo>1.00</ans:reducaoAcrescimo>");
  out += i6 + "<ans:valorUnitario>10.00</ans:valorUnitario>";
  out += i6 + (faults > 1 ? "<ans:valorTotal>10.001</ans:valorTotal>" : "<ans:valorTotal>10.00</ans:valorTotal>");
  out += i6 + "<ans:equipeSadt>";
  out += i7 + "<ans:grauPart>12</ans:grauPart>";
  out += i7 + "<ans:codProfissional><ans:cpfContratado>12345678909</ans:cpfContratado></ans:codProfissional>";
  out += i7 + "<ans:nomeProf>JOÃO DA SILVA</ans:nomeProf>";
  out += i7 + "<ans:conselho>06</ans:conselho>";
  out += i7 + "<ans:numeroConselhoProfissional>123456</ans:numeroConselhoProfissional>";
  out += i7 + "<ans:UF>35</ans:UF>";
  out += i7 + "<ans:CBOS>225125</ans:CBOS>";
  out += i6 + "</ans:equipeSadt>";
  out += nl + "            </ans:procedimentoExecutado>";
}

// A 4.01.00 batch of SP/SADT guides of about `bytes` bytes with `errors` schema errors, three per
// procedure from the first one on. With `oneLine` the whole file is written on one line.
std::string Batch(size_t bytes, int errors, bool oneLine) {
  const std::string nl = oneLine ? "" : "\n";
  std::string procedure;
  // A clean sample procedure is built with the same `nl` only to measure its length; faulty
  // procedures differ from it by a few bytes, so the batch size is approximate.
  AppendProcedure(procedure, nl, 1, 0);
  // Integer division truncates, and the +1 keeps at least one procedure per guide for small sizes;
  // for example, with 52,428,800 bytes and a 1,000-byte procedure, 524,288 per guide gives 524,
  // then 525 procedures a guide.
  int perGuide = static_cast<int>(bytes / kGuides / procedure.size()) + 1;
  std::string out;
  // The extra tenth leaves room for the header, the guide wrappers and the +1 overshoot, so the
  // string is not reallocated while it grows.
  out.reserve(bytes + bytes / 10);
  out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nl;
  out += "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">";
  out += nl + "  <ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
              "<ans:sequencialTransacao>1</ans:sequencialTransacao><ans:dataRegistroTransacao>2024-03-15</ans:dataRegistroTransacao>"
              "<ans:horaRegistroTransacao>10:30:00</ans:horaRegistroTransacao></ans:identificacaoTransacao>";
  out += nl + "  <ans:origem><ans:identificacaoPrestador><ans:codigoPrestadorNaOperadora>12345</ans:codigoPrestadorNaOperadora>"
              "</ans:identificacaoPrestador></ans:origem><ans:destino><ans:registroANS>123456</ans:registroANS></ans:destino>"
              "<ans:Padrao>4.01.00</ans:Padrao></ans:cabecalho>";
  out += nl + "  <ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>1</ans:numeroLote><ans:guiasTISS>";
  // Errors are spent from the first procedure onward, three at a time: 200,000 errors take 66,666
  // procedures with 3 and one with 2, and every later procedure is clean.
  int pending = errors;
  for (int g = 0; g < kGuides; ++g) {
    out += nl + "    <ans:guiaSP-SADT>";
    out += nl + "      <ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS><ans:numeroGuiaPrestador>" +
           std::to_string(100000 + g) + "</ans:numeroGuiaPrestador></ans:cabecalhoGuia>";
    out += nl + "      <ans:dadosBeneficiario><ans:numeroCarteira>0001</ans:numeroCarteira><ans:atendimentoRN>N</ans:atendimentoRN></ans:dadosBeneficiario>";
    out += nl + "      <ans:dadosSolicitante><ans:contratadoSolicitante><ans:codigoPrestadorNaOperadora>12345</ans:codigoPrestadorNaOperadora>"
                "</ans:contratadoSolicitante><ans:nomeContratadoSolicitante>CLÍNICA EXEMPLO</ans:nomeContratadoSolicitante>"
                "<ans:profissionalSolicitante><ans:conselhoProfissional>06</ans:conselhoProfissional>"
                "<ans:numeroConselhoProfissional>12345</ans:numeroConselhoProfissional><ans:UF>35</ans:UF><ans:CBOS>225125</ans:CBOS>"
                "</ans:profissionalSolicitante></ans:dadosSolicitante>";
    out += nl + "      <ans:dadosSolicitacao><ans:caraterAtendimento>1</ans:caraterAtendimento></ans:dadosSolicitacao>";
    out += nl + "      <ans:dadosExecutante><ans:contratadoExecutante><ans:codigoPrestadorNaOperadora>12345</ans:codigoPrestadorNaOperadora>"
                "</ans:contratadoExecutante><ans:CNES>1234567</ans:CNES></ans:dadosExecutante>";
    out += nl + "      <ans:dadosAtendimento><ans:tipoAtendimento>04</ans:tipoAtendimento><ans:indicacaoAcidente>9</ans:indicacaoAcidente>"
                "<ans:regimeAtendimento>01</ans:regimeAtendimento></ans:dadosAtendimento>";
    out += nl + "      <ans:procedimentosExecutados>";
    for (int p = 1; p <= perGuide; ++p) {
      int faults = std::min(pending, 3);
      pending -= faults;
      AppendProcedure(out, nl, p, faults);
    }
    out += nl + "      </ans:procedimentosExecutados>";
    // Each procedure's valorTotal is 10.00 in the clean case, so the guide total is perGuide times
    // 10, written with the same two decimals.
    out += nl + "      <ans:valorTotal><ans:valorProcedimentos>" + std::to_string(perGuide * 10) +
           ".00</ans:valorProcedimentos><ans:valorTotalGeral>" + std::to_string(perGuide * 10) +
           ".00</ans:valorTotalGeral></ans:valorTotal>";
    out += nl + "    </ans:guiaSP-SADT>";
  }
  out += nl + "  </ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>";
  out += nl + "  <ans:epilogo><ans:hash>0123456789abcdef0123456789abcdef</ans:hash></ans:epilogo>";
  out += nl + "</ans:mensagemTISS>" + nl;
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The document layer's own road: TXml checks well-formedness, then the schema.
size_t ParseAndValidate(const std::shared_ptr<TXmlSchemaCollection>& schemas, const std::string& text) {
  // Both steps go through the same TXml object: it is created from the text, then validated
  // against the already compiled schemas, and the count is read from the errors it holds
  // afterwards.
  auto xml = vexo::xml::TXml::Create(text);
  xml->Validate(schemas);
  return xml->XmlErrors().size();
}

}  // namespace

int main() {
  const int runs = 3;
  fs::path file = fs::temp_directory_path() / ("quelvar-bench-schema-" + std::to_string(::getpid()) + ".xml");
  auto schemas = TXmlSchemaCollection::Create();
  // Compilation is timed once on its own; the same collection is reused for every run below, so
  // the per-run times leave it out, and the printout adds it back separately.
  double compile = Seconds([&] { schemas->Add(kSchema); });

  // 50u << 20 asks for 52,428,800 bytes; the size printed is the file's actual size divided by 1
  // << 20.
  WriteFile(file, Batch(50u << 20, 0, false));
  std::printf("valid batch: %.1f MB, %d guides\n", static_cast<double>(fs::file_size(file)) / (1 << 20), kGuides);

  size_t errors = 0;
  // ReadFile sits inside the timed work, so reading the file from disk counts toward our time, as
  // xmllint also reads it; `errors` keeps the count from the last run.
  double ours = Best(runs, [&] { errors = ParseAndValidate(schemas, ReadFile(file)); });
  // A valid batch must give zero errors, or the timing would compare an error path with xmllint's
  // success path.
  if (errors != 0) {
    std::fprintf(stderr, "the generated batch has %zu schema errors\n", errors);
    return 1;
  }
  // The paths are wrapped in single quotes for the shell, and xmllint's stderr is discarded so its
  // per-file message does not mix with the figures.
  std::string command = "xmllint --noout --schema '" + kSchema + "' '" + file.string() + "' 2>/dev/null";
  int rc = 0;
  // std::system returns a nonzero status when xmllint fails or finds the file invalid; `rc` keeps
  // the status from the last run.
  double xmllint = Best(runs, [&] { rc = std::system(command.c_str()); });
  if (rc != 0) {
    std::fprintf(stderr, "xmllint does not validate the batch (status %d)\n", rc);
    return 1;
  }
  std::printf("schema compilation (once per process): %.3f s\n", compile);
  std::printf("read + parse + validate:  ours %.3f s, with compilation %.3f s\n", ours, ours + compile);
  std::printf("xmllint --noout --schema: %.3f s\n", xmllint);
  std::printf("ratio ours/xmllint: %.2f (with compilation %.2f)\n", ours / xmllint, (ours + compile) / xmllint);

  // The error path: 200,000 errors in about 100 MB, indented and on one line.
  for (bool oneLine : {false, true}) {
    // The text is built in memory and passed directly, so this path times parse and validation
    // without a file read; 100u << 20 is 104,857,600 bytes.
    std::string text = Batch(100u << 20, 200000, oneLine);
    // Only one run is made here, and its error count is printed beside the time so a change in the
    // number of errors reported shows up next to the figure.
    double took = Seconds([&] { errors = ParseAndValidate(schemas, text); });
    std::printf("%s, %.1f MB, %zu errors: parse + validate %.3f s\n", oneLine ? "one line" : "indented",
                static_cast<double>(text.size()) / (1 << 20), errors, took);
  }
  fs::remove(file);
  return 0;
}
