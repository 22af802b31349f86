// Reads a generated 50 MB TISS-like file into the node tree and writes it back; prints the speed of
// each step, the peak memory and the tree's memory (growth of the resident set while reading).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "xml/builder.h"
#include "xml/codec.h"
#include "xml/formatter.h"
#include "xml/writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Scans /proc/self/status for the first line that starts with key and parses what follows the key
// and one more character; std::stol skips the blanks and stops at the unit, so "VmRSS:    2048 kB"
// gives 2048. Returns -1 when no line matches, and also when the file cannot be opened, because
// getline then fails at once.
long StatusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  size_t n = std::char_traits<char>::length(key);
  while (std::getline(f, line))
    if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
  return -1;
}

// Wall time in seconds since from, on the steady clock, so changes to the system clock do not
// affect the timings.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// One guide as CR LF lines; n only makes the guide number, card number and name differ from guide
// to guide. The escaped bytes are multi-byte UTF-8 sequences, so the text carries characters that
// must pass through the code page on writing and reading.
std::string Guide(int n) {
  const std::string num = std::to_string(n);
  std::string g;
  g += "      <ans:guiaSP-SADT>\r\n";
  g += "        <ans:cabecalhoGuia>\r\n";
  g += "          <ans:registroANS>123456</ans:registroANS>\r\n";
  g += "          <ans:numeroGuiaPrestador>" + num + "</ans:numeroGuiaPrestador>\r\n";
  g += "        </ans:cabecalhoGuia>\r\n";
  g += "        <ans:dadosBeneficiario>\r\n";
  g += "          <ans:numeroCarteira>0000" + num + "</ans:numeroCarteira>\r\n";
  g += "          <ans:atendimentoRN>N</ans:atendimentoRN>\r\n";
  g += "          <ans:nomeBeneficiario>JOS\xC3\x89 DA CONCEI\xC3\x87\xC3\x83O " + num + "</ans:nomeBeneficiario>\r\n";
  g += "        </ans:dadosBeneficiario>\r\n";
  g += "        <ans:dadosSolicitante>\r\n";
  g += "          <ans:contratadoSolicitante>\r\n";
  g += "            <ans:codigoPrestadorNaOperadora>99887766</ans:codigoPrestadorNaOperadora>\r\n";
  g += "          </ans:contratadoSolicitante>\r\n";
  g += "          <ans:nomeContratadoSolicitante>CL\xC3\x8DNICA S\xC3\x83O LUCAS</ans:nomeContratadoSolicitante>\r\n";
  g += "        </ans:dadosSolicitante>\r\n";
  g += "        <ans:procedimentosExecutados>\r\n";
  // Six identical procedures per guide, numbered 1 to 6 in sequencialItem.
  for (int p = 0; p < 6; ++p) {
    g += "          <ans:procedimentoExecutado>\r\n";
    g += "            <ans:sequencialItem>" + std::to_string(p + 1) + "</ans:sequencialItem>\r\n";
    g += "            <ans:dataExecucao>2024-02-29</ans:dataExecucao>\r\n";
    g += "            <ans:horaInicial>10:30:00</ans:horaInicial>\r\n";
    g += "            <ans:procedimento>\r\n";
    g += "              <ans:codigoTabela>22</ans:codigoTabela>\r\n";
    g += "              <ans:codigoProcedimento>40301630</ans:codigoProcedimento>\r\n";
    g += "              <ans:descricaoProcedimento>HEMOGRAMA COM CONTAGEM DE PLAQUETAS</ans:descricaoProcedimento>\r\n";
    g += "            </ans:procedimento>\r\n";
    g += "            <ans:quantidadeExecutada>1</ans:quantidadeExecutada>\r\n";
    g += "            <ans:valorUnitario>12.50</ans:valorUnitario>\r\n";
    g += "            <ans:valorTotal>12.50</ans:valorTotal>\r\n";
    g += "          </ans:procedimentoExecutado>\r\n";
  }
  g += "        </ans:procedimentosExecutados>\r\n";
  g += "        <ans:observacao>Paciente em acompanhamento; retorno em 30 dias.</ans:observacao>\r\n";
  g += "        <ans:valorTotal>\r\n";
  g += "          <ans:valorProcedimentos>75.00</ans:valorProcedimentos>\r\n";
  g += "          <ans:valorTotalGeral>75.00</ans:valorTotalGeral>\r\n";
  g += "        </ans:valorTotal>\r\n";
  g += "      </ans:guiaSP-SADT>\r\n";
  return g;
}

// Appends whole guides until the text reaches targetBytes, so it overshoots by up to one guide
// plus the closing tags; the extra 64 KiB reserved covers that. If the header alone already
// exceeds the target, no guide is added.
std::string Lote(size_t targetBytes) {
  std::string text;
  text.reserve(targetBytes + (1 << 16));
  text += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";
  text += "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n";
  text += "  <ans:cabecalho>\r\n    <ans:identificacaoTransacao>\r\n"
          "      <ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>\r\n"
          "      <ans:sequencialTransacao>1</ans:sequencialTransacao>\r\n"
          "    </ans:identificacaoTransacao>\r\n    <ans:Padrao>4.01.00</ans:Padrao>\r\n  </ans:cabecalho>\r\n";
  text += "  <ans:prestadorParaOperadora>\r\n    <ans:loteGuias>\r\n      <ans:numeroLote>1</ans:numeroLote>\r\n"
          "      <ans:guiasTISS>\r\n";
  for (int n = 1; text.size() < targetBytes; ++n) {
    // The guides sit two levels deeper than Guide() writes them.
    std::string guide = Guide(n);
    for (size_t start = 0; start < guide.size();) {
      // Every line Guide() writes ends with CR LF, so find returns a position and end lands just
      // past that pair; each copied line gains two spaces at the front.
      size_t end = guide.find("\r\n", start) + 2;
      text += "  ";
      text.append(guide, start, end - start);
      start = end;
    }
  }
  text += "      </ans:guiasTISS>\r\n    </ans:loteGuias>\r\n  </ans:prestadorParaOperadora>\r\n";
  text += "  <ans:epilogo>\r\n    <ans:hash>0123456789abcdef0123456789abcdef</ans:hash>\r\n  </ans:epilogo>\r\n";
  // No line break follows the root's closing tag, and the equality checks below compare byte for
  // byte, so this last line counts as well.
  text += "</ans:mensagemTISS>";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument is the size in MiB, shifted by 20 bits into bytes; the default is 50.
  size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 50;
  auto dir = std::filesystem::temp_directory_path() / "quelvar_bench_tree";
  std::filesystem::create_directories(dir);
  auto path = (dir / "lote.xml").string();
  // Written through the code page, so the timed read below includes decoding back to UTF-8.
  vexo::xml::WriteAnsiFile(path, Lote(megabytes << 20));

  auto t0 = Clock::now();
  std::string text = vexo::xml::ReadAnsiFile(path);
  double decode = Seconds(t0);
  // Speeds are computed from the decoded text's size, not from the file's size on disk.
  const double mb = static_cast<double>(text.size()) / (1 << 20);

  // Tree memory is the growth of the resident set across GetXml. It also counts anything else
  // allocated in that call and misses memory that reuses pages already resident; the values are in
  // kB.
  long rssBefore = StatusKb("VmRSS:");
  t0 = Clock::now();
  auto doc = vexo::xml::TXmlMappingBuilder().GetXml(text);
  double read = Seconds(t0);
  long rssAfter = StatusKb("VmRSS:");
  // With "read" as the second argument the run stops here, skipping the writes and the formatting.
  if (argc > 2 && std::string(argv[2]) == "read") {
    // Reading only, for profiling.
    std::printf("read into tree:   %.0f MB/s (%.2f s)\n", mb / read, read);
    std::filesystem::remove_all(dir);
    return 0;
  }

  vexo::xml::TXmlMappingWriter writer;
  t0 = Clock::now();
  std::string oneLine = writer.Write(doc, false);
  double writeOne = Seconds(t0);
  // Frees the one-line output before the indented write, so both outputs are not held at the same
  // time.
  oneLine.clear();
  oneLine.shrink_to_fit();
  t0 = Clock::now();
  std::string indented = writer.Write(doc, true);
  double writeIndented = Seconds(t0);

  t0 = Clock::now();
  // Indents the source text directly, without the tree, for comparison with the writer.
  std::string formatted = vexo::xml::TXmlFormatter().Indent(text, "");
  double format = Seconds(t0);

  std::printf("file: %.1f MB (%s)\n", mb, path.c_str());
  std::printf("code page decode: %.0f MB/s\n", mb / decode);
  std::printf("read into tree:   %.0f MB/s (%.2f s)\n", mb / read, read);
  std::printf("write one line:   %.0f MB/s\n", mb / writeOne);
  // "yes" only when the writer reproduces the generated layout exactly, including two-space
  // indents and CR LF.
  std::printf("write indented:   %.0f MB/s (same as the file: %s)\n", mb / writeIndented,
              indented == text ? "yes" : "no");
  std::printf("format:           %.0f MB/s (same as the file: %s)\n", mb / format,
              formatted == text ? "yes" : "no");
  // kB divided by 1024 gives MB; the ratio compares that with the text's size.
  std::printf("tree memory:      %.1f MB (%.1fx the file)\n", (rssAfter - rssBefore) / 1024.0,
              (rssAfter - rssBefore) / 1024.0 / mb);
  std::printf("peak memory:      %.1f MB (VmHWM)\n", StatusKb("VmHWM:") / 1024.0);
  // Scans for the first differing byte and prints up to 80 source bytes starting 40 before it. For
  // example, a difference at byte 1000 shows bytes 960 to 1039. When one text is a prefix of the
  // other, i stops at the shorter length.
  if (indented != text) {
    size_t i = 0;
    while (i < text.size() && i < indented.size() && text[i] == indented[i]) ++i;
    std::printf("indented output differs at byte %zu: ...%s...\n", i,
                text.substr(i > 40 ? i - 40 : 0, 80).c_str());
  }
  std::filesystem::remove_all(dir);
  return 0;
}
