// What the monitoring rule tests share: monitoring files bound through the file factory (the real
// bindings of each version), a small tuss.db built from SQL, the rows of the real validation tree, and
// a compact view of the findings.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "tiss/validation/monitoramento.h"
#include "tiss/validation/sqlite.h"
#include "tiss/validation/tree.h"
#include "tiss/validation/tuss.h"
#include "tiss/validation/tuss_schema.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::validation::mteste {

// ---- files -----------------------------------------------------------------------------------------

// Valid check digits, for guides that must pass rules 014, 016 and 075.
inline const std::string kCnpjValido = "11222333000181";
inline const std::string kCpfValido = "52998224725";
inline const std::string kCnsValido = "898001234567018";

// The header's identificacaoTransacao content of the tests: registered on 2023-02-10, competence 202301.
inline std::string Identificacao(const std::string& data = "2023-02-10", const std::string& competencia = "202301") {
  std::string texto =
      "\n      <ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>\n      <ans:numeroLote>1</ans:numeroLote>";
  if (!competencia.empty()) texto += "\n      <ans:competenciaLote>" + competencia + "</ans:competenciaLote>";
  if (!data.empty()) texto += "\n      <ans:dataRegistroTransacao>" + data + "</ans:dataRegistroTransacao>";
  return texto + "\n      <ans:horaRegistroTransacao>08:30:00</ans:horaRegistroTransacao>";
}

// A monitoring file of a version whose guides have the given contents (each the inside of one
// guiaMonitoramento), each guide starting on a line of its own.
inline std::string Arquivo(const std::vector<std::string>& guias, const std::string& versao = "3.03.03",
                           const std::string& identificacao = Identificacao()) {
  std::string texto =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\n"
      "  <ans:cabecalho>\n    <ans:identificacaoTransacao>" +
      identificacao +
      "\n    </ans:identificacaoTransacao>\n    <ans:registroANS>123456</ans:registroANS>\n"
      "    <ans:versaoPadrao>" +
      versao + "</ans:versaoPadrao>\n  </ans:cabecalho>\n  <ans:Mensagem>\n    <ans:operadoraParaANS>";
  for (const auto& guia : guias) texto += "\n      <ans:guiaMonitoramento>" + guia + "\n      </ans:guiaMonitoramento>";
  return texto +
         "\n    </ans:operadoraParaANS>\n  </ans:Mensagem>\n  <ans:epilogo>\n"
         "    <ans:hash>0123456789abcdef0123456789abcdef</ans:hash>\n  </ans:epilogo>\n</ans:mensagemEnvioANS>\n";
}

// Elements of a guide, one per line.
inline std::string E(const std::string& nome, const std::string& valor) {
  return "\n        <ans:" + nome + ">" + valor + "</ans:" + nome + ">";
}

inline std::shared_ptr<IMonitoramento> Vincular(const std::string& texto) {
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(texto));
  auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(arquivo);
  if (!monitoramento) throw std::runtime_error("not a monitoring file");
  return monitoramento;
}

// The whole document as the writer gives it: equal before and after a run when nothing was created.
inline std::string Documento(const std::shared_ptr<IMonitoramento>& arquivo) {
  return arquivo->Xml()->DocumentNode()->Xml();
}

// ---- tuss.db -----------------------------------------------------------------------------------------

inline std::string LerTexto(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A tuss.db with the real schema and the rows of tuss_monitoramento.sql, made once per test program.
inline const std::string& TussDb() {
  static const std::string path = [] {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / ("quelvar_tuss_monit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "tuss.db";
    db::TConnection db(file.string(), db::TOpenMode::ReadWriteCreate);
    db.Execute(kTussSchemaSql);
    db.Execute(LerTexto(fs::path(QUELVAR_FIXTURES_DIR) / "validation" / "tuss_monitoramento.sql"));
    return file.string();
  }();
  return path;
}

// ---- the tree ----------------------------------------------------------------------------------------

// The row of the program's validation tree with that dotted name.
inline const TRuleRow& Linha(const std::string& nome) {
  std::vector<std::span<const TRuleRow>> pendentes{TissValidatorRoots()};
  while (!pendentes.empty()) {
    const auto linhas = pendentes.back();
    pendentes.pop_back();
    for (const TRuleRow& linha : linhas) {
      if (nome == linha.Name) return linha;
      pendentes.push_back(linha.Children);
    }
  }
  throw std::runtime_error("no validation " + nome);
}

inline std::string CampoRow(const std::string& campo) { return "tiss.monitoramento.loteguias.guia.campo" + campo; }

// The context the guide tree hands its rules, for a file (reference date and competence given).
inline TRuleContext Contexto(const std::shared_ptr<IArquivoTiss>& arquivo, xml::TDate dataAtual = 0,
                             const std::string& competencia = "") {
  TRuleContext context;
  context.ArquivoTiss = arquivo;
  context.VersaoTiss = arquivo ? arquivo->Versao() : "";
  context.TussManager = std::make_shared<TTussDatabase>(TussDb());
  context.DataAtual = dataAtual;
  context.Competencia = competencia;
  return context;
}

// ---- findings ----------------------------------------------------------------------------------------

// One finding of a monitoring field rule, as the tests compare it.
struct TAchado {
  std::string Campo;
  std::string Guia;
  std::string Reason;
  std::string SrcText;
  int32_t Line = 0;
  int32_t LinePos = 0;
  std::vector<std::string> Fixes;  // the descriptions of its fixes
};

inline std::vector<TAchado> Achados(const TValidationMessages& messages) {
  std::vector<TAchado> out;
  for (const auto& m : messages) {
    TAchado a;
    if (auto campo = std::dynamic_pointer_cast<TLoteGuiasMonitoramentoValidationMessage>(m)) {
      a.Campo = campo->Campo();
      a.Guia = campo->NumeroGuia();
    }
    a.Reason = m->Reason();
    a.SrcText = m->SrcText();
    a.Line = m->Line();
    a.LinePos = m->LinePos();
    for (const auto& fix : m->Solvers()) a.Fixes.push_back(fix->Description());
    out.push_back(std::move(a));
  }
  return out;
}

// Runs one rule (or group) of the real tree on every guide of a file; its findings, guide after guide.
inline std::vector<TAchado> Rodar(const std::string& nome, const std::shared_ptr<IMonitoramento>& arquivo,
                                  TRuleContext context) {
  auto regra = BuildRule(Linha(nome), context);
  TValidationMessages todas;
  for (const auto& guia : GuiasMonitoramentoDoArquivo(arquivo)) {
    guia->Accept(*regra);
    todas.AddRange(*regra->ValidationMessages());
  }
  return Achados(todas);
}

// Reasons only.
inline std::vector<std::string> Razoes(const std::vector<TAchado>& achados) {
  std::vector<std::string> out;
  for (const auto& a : achados) out.push_back(a.Reason);
  return out;
}

}  // namespace vexo::tiss::validation::mteste
