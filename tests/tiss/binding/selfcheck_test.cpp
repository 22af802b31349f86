// Checks that hold for every version unit the file factory lists, whichever are registered: each
// operation reads only elements its class registers, each child and list item offers the interface it
// is handed out as, and each root binds the file kinds of its row and refuses the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "interface_sweep.h"
#include "tiss/binding/factory.h"
#include "tiss/core/base.h"
#include "tiss/core/exceptions.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// The version table: every supported version in the factory's order, its root class and the file
// kinds it binds (M message, Mo monitoring, Q quality monitoring).
struct Row {
  const char* versao;
  const char* classe;
  const char* kinds;
};
constexpr Row kTable[] = {
    {"2.01.03", "TArquivoTissV2_01_03", "M"},      {"2.02.01", "TArquivoTissV2_02_01", "M"},
    {"2.02.02", "TArquivoTissV2_02_02", "M"},      {"2.02.03", "TArquivoTissV2_02_03", "M"},
    {"3.00.00", "TArquivoTissV3_00_00", "M"},      {"3.00.01", "TArquivoTissV3_00_01", "M"},
    {"3.01.00", "TArquivoTissV3_01_00", "M Mo"},   {"3.02.00", "TArquivoTissV3_02_00", "M Mo"},
    {"3.02.01", "TArquivoTissV3_02_01", "M Mo"},   {"3.02.02", "TArquivoTissV3_02_02", "M Mo"},
    {"3.03.00", "TArquivoTissV3_03_00", "M Mo Q"}, {"3.03.01", "TArquivoTissV3_03_01", "M Mo Q"},
    {"3.03.02", "TArquivoTissV3_03_02", "M Mo Q"}, {"3.03.03", "TArquivoTissV3_03_03", "M Mo Q"},
    {"3.04.00", "TArquivoTissV3_04_00", "M"},      {"3.04.01", "TArquivoTissV3_04_01", "M"},
    {"3.05.00", "TArquivoTissV3_05_00", "M"},      {"4.00.00", "TArquivoTissV4_00_00", "M"},
    {"4.00.01", "TArquivoTissV4_00_01", "M"},      {"4.01.00", "TArquivoTissV4_01_00", "M"},
    {"4.02.00", "TArquivoTissV4_02_00", "M"},      {"4.03.00", "TArquivoTissV4_03_00", "M"},
    {"1.00.00", "TArquivoTissV1_00_00", "Mo"},     {"1.00.01", "TArquivoTissV1_00_01", "Mo"},
    {"1.01.00", "TArquivoTissV1_01_00", "Mo"},     {"1.02.00", "TArquivoTissV1_02_00", "Mo"},
    {"1.03.00", "TArquivoTissV1_03_00", "Mo"},     {"1.04.00", "TArquivoTissV1_04_00", "Mo"},
    {"1.04.01", "TArquivoTissV1_04_01", "Mo"},     {"1.05.00", "TArquivoTissV1_05_00", "Mo"},
    {"1.06.00", "TArquivoTissV1_06_00", "Mo"},
};

struct Kind {
  const char* code;
  TEnumTipoArquivoTiss tipo;
  const char* root;         // the document element
  const char* transaction;  // the header's transaction type
};
constexpr Kind kKinds[] = {
    {"M", taMensagemTISS, "mensagemTISS", "ENVIO_LOTE_GUIAS"},
    {"Mo", taMonitoramento, "mensagemEnvioANS", "MONITORAMENTO"},
    {"Q", taMonitoramentoQualidade, "mensagemEnvioANS", "QUALIDADE"},
};

const Row* RowOf(const std::string& versao) {
  for (const Row& row : kTable)
    if (versao == row.versao) return &row;
  return nullptr;
}

bool Binds(const Row& row, const std::string& code) {
  std::string kinds = std::string(" ") + row.kinds + " ";
  return kinds.find(" " + code + " ") != std::string::npos;
}

// The smallest file of a kind, carrying a version text (under the prefix the version uses).
std::string Arquivo(const Kind& kind, const std::string& prefixo, const std::string& versao) {
  const std::string p = prefixo + ":";
  return "<" + p + kind.root + " xmlns:" + prefixo + "=\"http://www.ans.gov.br/padroes/tiss/schemas\"><" + p +
         "cabecalho><" + p + "identificacaoTransacao><" + p + "tipoTransacao>" + kind.transaction + "</" + p +
         "tipoTransacao></" + p + "identificacaoTransacao><" + p + "versaoPadrao>" + versao + "</" + p +
         "versaoPadrao></" + p + "cabecalho></" + p + kind.root + ">";
}

bool Offers(const std::shared_ptr<IArquivoTiss>& arquivo, TEnumTipoArquivoTiss tipo) {
  switch (tipo) {
    case taMensagemTISS:
      return std::dynamic_pointer_cast<IMensagemTiss>(arquivo) != nullptr;
    case taMonitoramento:
      return std::dynamic_pointer_cast<IMonitoramento>(arquivo) != nullptr;
    case taMonitoramentoQualidade:
      return std::dynamic_pointer_cast<IMonitoramentoQualidade>(arquivo) != nullptr;
  }
  return false;
}

TEST(RegisteredUnits, ListTheirRootsInTheOrderOfTheVersionTable) {
  TArquivoTissFactory factory;
  ASSERT_FALSE(factory.ArquivoTissClasses().empty());
  const Row* previous = nullptr;
  for (const TArquivoTissClass* root : factory.ArquivoTissClasses()) {
    const Row* row = RowOf(root->GetVersao());
    ASSERT_NE(row, nullptr) << root->GetVersao() << " is no supported version";
    EXPECT_EQ(TArquivoTissFactory::ClassName(*root), row->classe);
    EXPECT_TRUE(previous == nullptr || previous < row) << row->versao << " out of order";
    previous = row;
  }
}

TEST(RegisteredUnits, EveryRootBindsTheKindsOfItsRowAndRefusesTheOthers) {
  TArquivoTissFactory factory;
  for (const TArquivoTissClass* root : factory.ArquivoTissClasses()) {
    const std::string versao = root->GetVersao();
    const Row* row = RowOf(versao);
    ASSERT_NE(row, nullptr) << versao;
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(versao + " " + kind.code);
      std::shared_ptr<xml::IXml> xml = xml::TXml::Create(Arquivo(kind, root->GetNamespace(), versao));
      if (Binds(*row, kind.code)) {
        EXPECT_NE(root->KindClass(kind.tipo), nullptr);
        std::shared_ptr<IArquivoTiss> arquivo = factory.GetNewArquivoTiss(xml);
        ASSERT_NE(arquivo, nullptr);
        EXPECT_TRUE(Offers(arquivo, kind.tipo));
        EXPECT_EQ(arquivo->Versao(), versao);
        EXPECT_EQ(arquivo->TipoArquivo(), kind.tipo);
      } else {
        EXPECT_EQ(root->KindClass(kind.tipo), nullptr);
        try {
          root->New(xml);
          ADD_FAILURE() << "bound a kind its row does not list";
        } catch (const ETissMessageNotImplemented& e) {
          EXPECT_EQ(e.Message(), "Tipo de arquivo TISS não implementado na versão " + versao + " do TISS.");
        }
      }
    }
  }
}

// Each root's file classes are walked over an empty document of their own, reading below every
// element and adding an item to every list, so that every class their content models name and every
// name those classes read is tried.
TEST(RegisteredUnits, EveryOperationReadsARegisteredElementAndEveryChildOffersItsInterface) {
  TArquivoTissFactory factory;
  std::set<std::string> reached;
  std::vector<std::string> failures;
  auto sweep = [&](const xml::TXmlBindingClass& classe, const std::string& elemento) {
    sweep::TSweep s(sweep::TSweep::TMode::Scratch);
    s.Run(xml::TXmlBinding::CreateDocument(classe, elemento));
    failures.insert(failures.end(), s.Failures().begin(), s.Failures().end());
    for (const std::string& name : s.ClassesVisited()) reached.insert(name);
  };
  for (const TArquivoTissClass* root : factory.ArquivoTissClasses())
    for (const Kind& kind : kKinds)
      if (const xml::TXmlBindingClass* classe = root->KindClass(kind.tipo))
        sweep(*classe, root->GetNamespace() + ":" + kind.root);
  // Classes no root reaches are still checked on their own.
  const std::set<const xml::TXmlBindingClass*> abstract = {&kTArquivoTissBase, &kTLoteGuiasBase, &kTGuiaTissBase,
                                                           &kTProcedimentosExecutadosBase, &kTOutrasDespesasBase};
  for (const xml::TXmlBindingClass* classe : xml::TXmlBindingClassRegistry::Classes()) {
    if (abstract.count(classe) || reached.count(classe->Name) || !classe->Factory()) continue;
    sweep(*classe, "ans:elemento");
  }
  EXPECT_GT(reached.size(), 20u);
  EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
}  // namespace vexo::tiss
