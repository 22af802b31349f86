// What the tests of the claim-form rules build and ask: small lotes written from items whose elements are
// given or left out, bound by the real version units; one rule run on one guide; the findings in short;
// and a TUSS database with a few terms.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "tiss/validation/itens.h"
#include "tiss/validation/rules.h"
#include "tiss/validation/sqlite.h"
#include "tiss/validation/tuss.h"
#include "tiss/validation/tuss_schema.h"
#include "tiss/validation/validation.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::validation::regras {

using Opt = std::optional<std::string>;

// One element "<ans:name>text</ans:name>", nothing when the text is absent.
inline std::string El(const char* name, const Opt& text) {
  if (!text) return {};
  return std::string("<ans:") + name + ">" + *text + "</ans:" + name + ">";
}

// A procedure or an expense item: every element that the rules read, absent when not given. The
// defaults make an item that every rule finds good (a term in force of table 22 on its date).
struct Item {
  Opt sequencial{};
  Opt codigoDespesa = "03";
  Opt data = "2021-03-01";
  Opt tabela = "22";
  Opt codigo = "10000001";
  Opt quantidade = "1";
  Opt fator{};
  Opt unitario = "10.00";
  Opt total = "10.00";
};

inline std::string Procedimento(const Item& i, const char* element = "procedimentoExecutado") {
  std::string identificacao;
  if (i.tabela || i.codigo) identificacao = "<ans:procedimento>" + El("codigoTabela", i.tabela) +
                                            El("codigoProcedimento", i.codigo) + "</ans:procedimento>";
  return std::string("<ans:") + element + ">" + El("sequencialItem", i.sequencial) + El("dataExecucao", i.data) +
         identificacao + El("quantidadeExecutada", i.quantidade) + El("reducaoAcrescimo", i.fator) +
         El("valorUnitario", i.unitario) + El("valorTotal", i.total) + "</ans:" + element + ">";
}

inline std::string Despesa(const Item& i) {
  return "<ans:despesa>" + El("sequencialItem", i.sequencial) + El("codigoDespesa", i.codigoDespesa) +
         "<ans:servicosExecutados>" + El("dataExecucao", i.data) + El("codigoTabela", i.tabela) +
         El("codigoProcedimento", i.codigo) + El("quantidadeExecutada", i.quantidade) + El("unidadeMedida", "036") +
         El("reducaoAcrescimo", i.fator) + El("valorUnitario", i.unitario) + El("valorTotal", i.total) +
         "</ans:servicosExecutados></ans:despesa>";
}

// A list element around items; absent (nullopt) when no list is wanted.
inline Opt Procedimentos(const std::vector<Item>& itens, const char* lista = "procedimentosExecutados",
                         const char* item = "procedimentoExecutado") {
  std::string text = std::string("<ans:") + lista + ">";
  for (const Item& i : itens) text += Procedimento(i, item);
  return text + "</ans:" + lista + ">";
}

inline Opt Despesas(const std::vector<Item>& itens) {
  std::string text = "<ans:outrasDespesas>";
  for (const Item& i : itens) text += Despesa(i);
  return text + "</ans:outrasDespesas>";
}

// The valorTotal block; each field absent when not given.
struct Totais {
  Opt procedimentos{}, diarias{}, taxas{}, materiais{}, medicamentos{}, opme{}, gases{}, geral{};
};

inline Opt ValorTotal(const Totais& t) {
  return "<ans:valorTotal>" + El("valorProcedimentos", t.procedimentos) + El("valorDiarias", t.diarias) +
         El("valorTaxasAlugueis", t.taxas) + El("valorMateriais", t.materiais) + El("valorMedicamentos", t.medicamentos) +
         El("valorOPME", t.opme) + El("valorGasesMedicinais", t.gases) + El("valorTotalGeral", t.geral) +
         "</ans:valorTotal>";
}

inline std::string GuiaSpSadt(const std::string& numero, const Opt& procedimentos, const Opt& despesas,
                              const Opt& valorTotal) {
  return "<ans:guiaSP-SADT><ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS><ans:numeroGuiaPrestador>" +
         numero + "</ans:numeroGuiaPrestador></ans:cabecalhoGuia>" + procedimentos.value_or("") +
         despesas.value_or("") + valorTotal.value_or("") + "</ans:guiaSP-SADT>";
}

inline std::string GuiaInternacao(const std::string& numero, const Opt& procedimentos, const Opt& despesas,
                                  const Opt& valorTotal) {
  return "<ans:guiaResumoInternacao><ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS>"
         "<ans:numeroGuiaPrestador>" +
         numero + "</ans:numeroGuiaPrestador></ans:cabecalhoGuia>" + procedimentos.value_or("") +
         valorTotal.value_or("") + despesas.value_or("") + "</ans:guiaResumoInternacao>";
}

inline std::string GuiaHonorarios(const std::string& numero, const std::vector<Item>& itens,
                                  const Opt& valorTotalHonorarios, bool comLista = true) {
  return "<ans:guiaHonorarios><ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS><ans:numeroGuiaPrestador>" +
         numero + "</ans:numeroGuiaPrestador></ans:cabecalhoGuia>" +
         (comLista ? *Procedimentos(itens, "procedimentosRealizados", "procedimentoRealizado") : std::string()) +
         El("valorTotalHonorarios", valorTotalHonorarios) + "</ans:guiaHonorarios>";
}

// A consultation; its dadosAtendimento holds what is given.
struct Consulta {
  Opt data = "2021-03-01";
  Opt tabela = "22";
  Opt codigo = "10000001";
  Opt valor = "150.00";
  bool comProcedimento = true;
  bool comAtendimento = true;
};

inline std::string GuiaConsulta(const std::string& numero, const Consulta& c) {
  std::string atendimento;
  if (c.comAtendimento) {
    std::string procedimento;
    if (c.comProcedimento)
      procedimento = "<ans:procedimento>" + El("codigoTabela", c.tabela) + El("codigoProcedimento", c.codigo) +
                     El("valorProcedimento", c.valor) + "</ans:procedimento>";
    atendimento = "<ans:dadosAtendimento>" + El("dataAtendimento", c.data) + El("tipoConsulta", "1") + procedimento +
                  "</ans:dadosAtendimento>";
  }
  return "<ans:guiaConsulta><ans:cabecalhoConsulta><ans:registroANS>123456</ans:registroANS>"
         "<ans:numeroGuiaPrestador>" +
         numero + "</ans:numeroGuiaPrestador></ans:cabecalhoConsulta>" + atendimento + "</ans:guiaConsulta>";
}

// A lote message of the version around guides, one element per line so that findings have lines to
// tell apart.
inline std::string Lote(const std::string& versao, const std::string& guias) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
      "</ans:identificacaoTransacao><ans:versaoPadrao>" +
      versao +
      "</ans:versaoPadrao></ans:cabecalho><ans:prestadorParaOperadora><ans:loteGuias>"
      "<ans:numeroLote>1</ans:numeroLote><ans:guiasTISS>" +
      guias + "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora></ans:mensagemTISS>";
  // The fees guide had another name before 3.02.00.
  if (versao < "3.02.00") {
    for (const char* tag : {"<ans:guiaHonorarios>", "</ans:guiaHonorarios>"}) {
      const std::string from = tag;
      std::string to = from;
      to.replace(to.find("guiaHonorarios"), 14, "guiaHonorarioIndividual");
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    }
  }
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i > 0 && text[i + 1] != '/' && text[i - 1] == '>') lines += '\n';
    lines += text[i];
  }
  return lines;
}

// A bound lote and its guides.
struct Lido {
  std::shared_ptr<xml::IXml> xml;
  std::shared_ptr<IArquivoTiss> arquivo;

  std::shared_ptr<ILoteGuias> LoteGuias() const {
    return std::dynamic_pointer_cast<IMensagemTiss>(arquivo)->PrestadorParaOperadora()->LoteGuias();
  }
  std::shared_ptr<IGuiasTiss> Guias() const { return LoteGuias()->GuiasTiss(); }
  // The whole tree written back.
  std::string Escrito() const { return xml->DocumentNode()->Xml(); }
};

inline Lido Ler(const std::string& text) {
  Lido lido;
  lido.xml = xml::TXml::Create(text);
  lido.arquivo = TArquivoTissFactory().GetNewArquivoTiss(lido.xml);
  return lido;
}

// The versions whose units bind the items the rules read; a version not yet bound is skipped.
inline bool VersaoLigada(const std::string& versao) {
  return TArquivoTissFactory().GetArquivoTissClass(versao) != nullptr;
}

// One rule of family T, named as a test row, with the version text and the database of the run.
template <class T>
std::shared_ptr<T> Regra(const std::string& versao, std::shared_ptr<TTussDatabase> tuss = nullptr) {
  static const TRuleRow row{"teste.regra", "Regra de teste", false};
  TRuleContext context;
  context.VersaoTiss = versao;
  context.TussManager = std::move(tuss);
  // As in a run: the rule reads the guide's lists through readings shared by the run.
  context.Leituras = std::make_shared<TLeiturasGuia>();
  return TValidation::Create<T>(row, context);
}

// The value a finding's one fix writes ("" when it has none, "+" between several).
inline std::string Fixes(const xml::IXmlMessage& f) {
  std::string out;
  for (const auto& s : f.Solvers()) {
    const std::string d = s->Description();
    const std::string prefix = "Alterar o valor para ";
    if (!out.empty()) out += "+";
    out += d.rfind(prefix, 0) == 0 ? d.substr(prefix.size()) : "?" + d;
  }
  return out;
}

// A finding in short: "E" or "S", the reason, and " => value" for each fix.
inline std::string Curto(const xml::IXmlMessage& f) {
  std::string out = f.MsgType() == xml::mtError ? "E " : (f.MsgType() == xml::mtSuccess ? "S " : "? ");
  out += f.Reason();
  const std::string fixes = Fixes(f);
  if (!fixes.empty()) out += " => " + fixes;
  return out;
}

inline std::vector<std::string> Curtos(const TValidationMessages& findings) {
  std::vector<std::string> out;
  for (const auto& f : findings) out.push_back(Curto(*f));
  return out;
}

// A small tuss.db: the real schema with the rows of tuss_lookups.sql (code 10000001 of table 22 in force
// from 2020-01-01, 10000002 inactivated after 2018-06-30, ...). Removed with the object.
class TussTemporario {
public:
  TussTemporario() {
    namespace fs = std::filesystem;
    dir_ = fs::path(::testing::TempDir()) / ("quelvar_regras_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = dir_ / "tuss.db";
    {
      db::TConnection db(path.string(), db::TOpenMode::ReadWriteCreate);
      db.Execute(kTussSchemaSql);
      std::ifstream in(fs::path(QUELVAR_FIXTURES_DIR) / "validation" / "tuss_lookups.sql", std::ios::binary);
      std::ostringstream sql;
      sql << in.rdbuf();
      db.Execute(sql.str());
    }
    database_ = std::make_shared<TTussDatabase>(path.string());
  }
  ~TussTemporario() {
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TussTemporario(const TussTemporario&) = delete;
  TussTemporario& operator=(const TussTemporario&) = delete;

  const std::shared_ptr<TTussDatabase>& Database() const { return database_; }

private:
  std::filesystem::path dir_;
  std::shared_ptr<TTussDatabase> database_;
};

}  // namespace vexo::tiss::validation::regras
