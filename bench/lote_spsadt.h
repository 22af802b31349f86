// The SP/SADT batch the benchmarks read: TISS 4.01.00, 100 guides (the most one batch may hold), each with
// as many procedures and other expenses as asked, valid against the 4.01.00 schema, with every total and
// the hash right and procedure codes taken from the TUSS table 22 the program's database is built from.
#pragma once

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

inline const std::string kSharedDir = QUELVAR_SHARED_DIR;
inline constexpr int kGuides = 100;

struct Md5Deleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Writes an indented TISS document and hashes the values of its leaf elements as the hash check does
// (every value is ASCII, so its Windows-1252 and UTF-8 bytes agree).
class Writer {
public:
  Writer() : md5_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(md5_.get(), EVP_md5(), nullptr); }

  void Open(const char* name) {
    Indent();
    out_ += "<ans:";
    out_ += name;
    out_ += ">\n";
    ++depth_;
  }
  void Close(const char* name) {
    --depth_;
    Indent();
    out_ += "</ans:";
    out_ += name;
    out_ += ">\n";
  }
  void Leaf(const char* name, const std::string& value) {
    Indent();
    out_ += "<ans:";
    out_ += name;
    out_ += '>';
    out_ += value;
    out_ += "</ans:";
    out_ += name;
    out_ += ">\n";
    if (hashing_) EVP_DigestUpdate(md5_.get(), value.data(), value.size());
  }
  void Raw(const std::string& text) { out_ += text; }
  // Elements written by Raw count for the indentation.
  void Enter() { ++depth_; }
  // The epilogue and what follows it take no part in the hash.
  std::string FinishHash() {
    hashing_ = false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(md5_.get(), digest, &size);
    std::string hex;
    char byte[3];
    for (unsigned i = 0; i < size; ++i) {
      std::snprintf(byte, sizeof byte, "%02x", digest[i]);
      hex += byte;
    }
    return hex;
  }
  std::string& Text() { return out_; }

private:
  void Indent() { out_.append(static_cast<size_t>(depth_) * 2, ' '); }

  std::unique_ptr<EVP_MD_CTX, Md5Deleter> md5_;
  std::string out_;
  int depth_ = 0;
  bool hashing_ = true;
};

inline std::string Money(long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
  return text;
}

// Codes of table 22 in force since before the batch's dates and never ended.
inline std::vector<std::string> TussCodes() {
  std::ifstream in(kSharedDir + "/tuss/tabela22.csv");
  std::vector<std::string> codes;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line) && codes.size() < 500) {
    if (line.find('"') != std::string::npos) continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
    if (fields.size() < 3 || fields[0].size() != 8) continue;
    const bool ended = fields.size() > 3 && !fields[3].empty();
    if (!ended && fields[2] <= "2020-01") codes.push_back(fields[0]);
  }
  return codes;
}

// One guide with `procedures` procedures and `expenses` other expenses; `numero` is its numeroGuiaPrestador,
// empty for the usual one made from `number`.
inline void Guide(Writer& w, int number, int procedures, int expenses, const std::vector<std::string>& codes,
                  const std::string& numero = {}) {
  static const char* const kDespesas[] = {"01", "02", "03", "05", "07", "08"};
  w.Open("guiaSP-SADT");
  w.Open("cabecalhoGuia");
  w.Leaf("registroANS", "123456");
  w.Leaf("numeroGuiaPrestador", numero.empty() ? std::to_string(100000 + number) : numero);
  w.Close("cabecalhoGuia");
  w.Open("dadosBeneficiario");
  w.Leaf("numeroCarteira", std::to_string(900000 + number));
  w.Leaf("atendimentoRN", "N");
  w.Close("dadosBeneficiario");
  w.Open("dadosSolicitante");
  w.Open("contratadoSolicitante");
  w.Leaf("codigoPrestadorNaOperadora", "12345");
  w.Close("contratadoSolicitante");
  w.Leaf("nomeContratadoSolicitante", "Clinica Exemplo");
  w.Open("profissionalSolicitante");
  w.Leaf("conselhoProfissional", "06");
  w.Leaf("numeroConselhoProfissional", "12345");
  w.Leaf("UF", "35");
  w.Leaf("CBOS", "225125");
  w.Close("profissionalSolicitante");
  w.Close("dadosSolicitante");
  w.Open("dadosSolicitacao");
  w.Leaf("caraterAtendimento", "1");
  w.Close("dadosSolicitacao");
  w.Open("dadosExecutante");
  w.Open("contratadoExecutante");
  w.Leaf("codigoPrestadorNaOperadora", "12345");
  w.Close("contratadoExecutante");
  w.Leaf("CNES", "1234567");
  w.Close("dadosExecutante");
  w.Open("dadosAtendimento");
  w.Leaf("tipoAtendimento", "04");
  w.Leaf("indicacaoAcidente", "9");
  w.Leaf("regimeAtendimento", "01");
  w.Close("dadosAtendimento");

  long long procedimentos = 0;
  long long despesas[6] = {};
  int sequencial = 0;
  w.Open("procedimentosExecutados");
  for (int i = 0; i < procedures; ++i) {
    const std::string& code = codes[static_cast<size_t>(number * 7 + i) % codes.size()];
    const long long quantity = 1 + i % 3;
    const long long unit = 500 + (i * 37) % 20000;
    procedimentos += quantity * unit;
    w.Open("procedimentoExecutado");
    w.Leaf("sequencialItem", std::to_string(++sequencial));
    w.Leaf("dataExecucao", "2024-03-15");
    w.Leaf("horaInicial", "08:00:00");
    w.Leaf("horaFinal", "08:30:00");
    w.Open("procedimento");
    w.Leaf("codigoTabela", "22");
    w.Leaf("codigoProcedimento", code);
    w.Leaf("descricaoProcedimento", "PROCEDIMENTO " + code);
    w.Close("procedimento");
    w.Leaf("quantidadeExecutada", std::to_string(quantity));
    w.Leaf("viaAcesso", "1");
    w.Leaf("tecnicaUtilizada", "1");
    w.Leaf("reducaoAcrescimo", "1.00");
    w.Leaf("valorUnitario", Money(unit));
    w.Leaf("valorTotal", Money(quantity * unit));
    w.Close("procedimentoExecutado");
  }
  w.Close("procedimentosExecutados");

  // The schema wants at least one expense in the block.
  if (expenses > 0) w.Open("outrasDespesas");
  for (int i = 0; i < expenses; ++i) {
    const std::string& code = codes[static_cast<size_t>(number * 11 + i * 3) % codes.size()];
    const long long quantity = 1 + i % 4;
    const long long unit = 100 + (i * 53) % 9000;
    despesas[i % 6] += quantity * unit;
    w.Open("despesa");
    w.Leaf("sequencialItem", std::to_string(++sequencial));
    w.Leaf("codigoDespesa", kDespesas[i % 6]);
    w.Open("servicosExecutados");
    w.Leaf("dataExecucao", "2024-03-15");
    w.Leaf("horaInicial", "09:00:00");
    w.Leaf("horaFinal", "09:10:00");
    w.Leaf("codigoTabela", "22");
    w.Leaf("codigoProcedimento", code);
    w.Leaf("quantidadeExecutada", std::to_string(quantity) + ".0000");
    w.Leaf("unidadeMedida", "036");
    w.Leaf("reducaoAcrescimo", "1.00");
    w.Leaf("valorUnitario", Money(unit));
    w.Leaf("valorTotal", Money(quantity * unit));
    w.Leaf("descricaoProcedimento", "ITEM " + code);
    w.Close("servicosExecutados");
    w.Close("despesa");
  }
  if (expenses > 0) w.Close("outrasDespesas");

  // 01 gases, 02 medicines, 03 materials, 05 daily charges, 07 fees and rentals, 08 OPME
  w.Open("valorTotal");
  w.Leaf("valorProcedimentos", Money(procedimentos));
  w.Leaf("valorDiarias", Money(despesas[3]));
  w.Leaf("valorTaxasAlugueis", Money(despesas[4]));
  w.Leaf("valorMateriais", Money(despesas[2]));
  w.Leaf("valorMedicamentos", Money(despesas[1]));
  w.Leaf("valorOPME", Money(despesas[5]));
  w.Leaf("valorGasesMedicinais", Money(despesas[0]));
  long long geral = procedimentos;
  for (long long d : despesas) geral += d;
  w.Leaf("valorTotalGeral", Money(geral));
  w.Close("valorTotal");
  w.Close("guiaSP-SADT");
}

// The batch of kGuides guides, each with `procedures` procedures and `expenses` other expenses;
// `primeiroNumero`, when not empty, is the first guide's number.
inline std::string Batch(int procedures, int expenses, const std::vector<std::string>& codes,
                         const std::string& primeiroNumero = {}) {
  Writer w;
  w.Raw("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\" "
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">\n");
  w.Enter();
  w.Open("cabecalho");
  w.Open("identificacaoTransacao");
  w.Leaf("tipoTransacao", "ENVIO_LOTE_GUIAS");
  w.Leaf("sequencialTransacao", "1");
  w.Leaf("dataRegistroTransacao", "2024-03-20");
  w.Leaf("horaRegistroTransacao", "10:30:00");
  w.Close("identificacaoTransacao");
  w.Open("origem");
  w.Open("identificacaoPrestador");
  w.Leaf("codigoPrestadorNaOperadora", "12345");
  w.Close("identificacaoPrestador");
  w.Close("origem");
  w.Open("destino");
  w.Leaf("registroANS", "123456");
  w.Close("destino");
  w.Leaf("Padrao", "4.01.00");
  w.Close("cabecalho");
  w.Open("prestadorParaOperadora");
  w.Open("loteGuias");
  w.Leaf("numeroLote", "1");
  w.Open("guiasTISS");
  for (int g = 1; g <= kGuides; ++g)
    Guide(w, g, procedures, expenses, codes, g == 1 ? primeiroNumero : std::string());
  w.Close("guiasTISS");
  w.Close("loteGuias");
  w.Close("prestadorParaOperadora");
  const std::string hash = w.FinishHash();
  w.Open("epilogo");
  w.Leaf("hash", hash);
  w.Close("epilogo");
  w.Raw("</ans:mensagemTISS>\n");
  return std::move(w.Text());
}

// A batch of about targetMb MB; `items` receives the procedures (and as many other expenses) of each guide.
inline std::string BatchOfSize(double targetMb, const std::vector<std::string>& codes, int& items) {
  // One guide tells the size of an item pair; the count then fills the batch to the size asked.
  const double oneGuide = static_cast<double>(Batch(100, 100, codes).size()) / kGuides;
  items = std::clamp(static_cast<int>(targetMb * 1e6 / kGuides / oneGuide * 100), 1, 4999);
  return Batch(items, items, codes);
}

// Writes a batch of about targetMb MB into `dir` and says what it holds; the file's path, or empty (with the
// reason on stderr) without TUSS codes to take.
inline std::string WriteBatchOfSize(double targetMb, const std::string& dir) {
  const std::vector<std::string> codes = TussCodes();
  if (codes.empty()) {
    std::fprintf(stderr, "no TUSS codes in %s/tuss/tabela22.csv\n", kSharedDir.c_str());
    return {};
  }
  int items = 0;
  const std::string text = BatchOfSize(targetMb, codes, items);
  const std::string file = dir + "/lote_spsadt_4_01_00.xml";
  std::ofstream(file, std::ios::binary) << text;
  std::printf("batch: %s, %.1f MB, %d guides of %d procedures and %d other expenses\n", file.c_str(),
              static_cast<double>(text.size()) / 1e6, kGuides, items, items);
  return file;
}

}  // namespace bench
