#include "tiss/validation/namespace.h"

#include <libxml/tree.h>

#include <unordered_set>

#include "tiss/binding/factory.h"
#include "tiss/core/base.h"
#include "tiss/core/interfaces.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

// ---- the parsed document ------------------------------------------------------------------------

std::string QualifiedName(const xmlNode* n) {
  std::string name = n->name ? reinterpret_cast<const char*>(n->name) : "";
  if (n->ns != nullptr && n->ns->prefix != nullptr) name = reinterpret_cast<const char*>(n->ns->prefix) + (":" + name);
  return name;
}

std::string LocalNameOf(const xmlNode* n) { return n->name ? reinterpret_cast<const char*>(n->name) : ""; }

// The part of a qualified name before its first ":"; empty for a name without one.
std::string PrefixOf(const std::string& qualifiedName) {
  const size_t colon = qualifiedName.find(':');
  return colon == std::string::npos ? std::string() : qualifiedName.substr(0, colon);
}

const xmlNode* FirstElementFrom(const xmlNode* n) {
  while (n != nullptr && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

// The element after n's subtree in document order, staying inside top's subtree.
const xmlNode* NextElementAfter(const xmlNode* n, const xmlNode* top) {
  while (n != nullptr && n != top) {
    if (const xmlNode* sibling = FirstElementFrom(n->next)) return sibling;
    n = n->parent;
  }
  return nullptr;
}

// The element after n in document order, staying inside top's subtree (top itself excluded).
const xmlNode* NextElement(const xmlNode* n, const xmlNode* top) {
  if (const xmlNode* child = FirstElementFrom(n->children)) return child;
  return NextElementAfter(n, top);
}

// The names of one walk, each kept once in the order first met.
class TNameList {
public:
  explicit TNameList(std::vector<std::string>& names) : names_(names), seen_(names.begin(), names.end()) {}
  void Add(const std::string& name) {
    if (seen_.insert(name).second) names_.push_back(name);
  }
  bool Contains(const std::string& name) const { return seen_.count(name) != 0; }

private:
  std::vector<std::string>& names_;
  std::unordered_set<std::string> seen_;
};

void AddDescendants(const xmlNode* element, TNameList& names) {
  for (const xmlNode* n = NextElement(element, element); n != nullptr; n = NextElement(n, element))
    names.Add(QualifiedName(n));
}

void CollectSignatureTags(const xmlNode* root, TNameList& names) {
  for (const char* container : {"Signature", "assinaturaDigital", "assinaturaDigitalGuia"}) {
    const bool withItself = std::string(container) == "Signature";
    for (const xmlNode* n = root; n != nullptr;) {
      if (LocalNameOf(n) != container) {
        n = NextElement(n, root);
        continue;
      }
      if (withItself) names.Add(QualifiedName(n));
      AddDescendants(n, names);
      // A container inside this one adds nothing its descendants did not.
      n = NextElementAfter(n, root);
    }
  }
}

// Distinct prefixes in the order first met; a list holding the empty prefix alone counts as none.
class TPrefixList {
public:
  void Add(const std::string& prefix) {
    for (const auto& p : prefixes_)
      if (p == prefix) return;
    prefixes_.push_back(prefix);
  }
  const std::vector<std::string>& Get() {
    if (prefixes_.size() == 1 && prefixes_.front().empty()) prefixes_.clear();
    return prefixes_;
  }

private:
  std::vector<std::string> prefixes_;
};

TNamespaceFinding Success(std::string reason) { return {xml::mtSuccess, std::move(reason)}; }
TNamespaceFinding Error(std::string reason) { return {xml::mtError, std::move(reason)}; }

// ---- the own node tree --------------------------------------------------------------------------

using NodePtr = std::shared_ptr<xml::IXmlNode>;

bool IsSignatureContainer(const std::string& localName) {
  return localName == "Signature" || localName == "assinaturaDigital" || localName == "assinaturaDigitalGuia";
}

struct TElementWalk {
  std::vector<NodePtr> elements;
  std::vector<bool> signature;  // parallel to elements
  bool writtenSignature = false;  // a signature element the writer writes (not one reads created)
  std::unordered_set<std::string> attributePrefixes;
};

// Every element below and including root in document order, each marked when it belongs to the
// signature: a "Signature" element, or any element inside a "Signature", "assinaturaDigital" or
// "assinaturaDigitalGuia" element. That is the set the check collects names from.
TElementWalk WalkElements(const NodePtr& root) {
  TElementWalk walk;
  struct Frame {
    NodePtr node;
    bool childrenInSignature;
    int next;
  };
  std::vector<Frame> stack;
  auto visit = [&](const NodePtr& node, bool inSignature) {
    const std::string local = node->LocalName();
    const bool isSignature = inSignature || local == "Signature";
    walk.elements.push_back(node);
    walk.signature.push_back(isSignature);
    if (isSignature && !node->IsImplicit()) walk.writtenSignature = true;
    if (node->HasAttributes())
      for (const auto& attribute : node->Attributes()) {
        const std::string name = attribute->Name();
        const std::string prefix = PrefixOf(name);
        if (!prefix.empty() && prefix != "xmlns") walk.attributePrefixes.insert(prefix);
      }
    stack.push_back({node, inSignature || IsSignatureContainer(local), 0});
  };
  visit(root, false);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (!top.node->HasChildNodes() || top.next >= top.node->ChildNodes().Count()) {
      stack.pop_back();
      continue;
    }
    NodePtr child = top.node->ChildNodes().Get(top.next++);
    if (child->IsTagNode()) visit(child, top.childrenInSignature);
  }
  return walk;
}

void ReplaceAttributeValue(const NodePtr& element, int index, const std::string& value) {
  xml::TXmlAttributeList& attributes = element->Attributes();
  std::vector<std::shared_ptr<xml::IXmlAttribute>> kept(attributes.begin(), attributes.end());
  while (attributes.Count() > 0) attributes.Delete(attributes.Count() - 1);
  for (int i = 0; i < static_cast<int>(kept.size()); ++i)
    attributes.Add(i == index ? xml::TXmlAttribute::Create(kept[i]->Name(), value) : kept[i]);
}

// Makes the root declare `prefix` for the namespace known by `marker`. A declaration of that prefix
// is reused (and pointed at the namespace when it names another); otherwise the first declaration of
// the namespace takes the prefix, unless it is a prefix that something still uses after the fix;
// otherwise a new declaration is added after the last attribute.
void DeclarePrefix(const NodePtr& root, const std::string& prefix, const std::string& namespaceName,
                   const std::string& marker, const std::unordered_set<std::string>& prefixesInUse) {
  const std::string declaration = "xmlns:" + prefix;
  xml::TXmlAttributeList& attributes = root->Attributes();
  for (int i = 0; i < attributes.Count(); ++i) {
    if (attributes[i]->Name() != declaration) continue;
    if (attributes[i]->Value().find(marker) == std::string::npos) ReplaceAttributeValue(root, i, namespaceName);
    return;
  }
  for (int i = 0; i < attributes.Count(); ++i) {
    const std::string name = attributes[i]->Name();
    if (name.compare(0, 5, "xmlns") != 0 || attributes[i]->Value().find(marker) == std::string::npos) continue;
    const std::string renamed = name.size() > 6 && name[5] == ':' ? name.substr(6) : std::string();
    if (!renamed.empty() && prefixesInUse.count(renamed) != 0) break;
    attributes[i]->SetName(declaration);
    return;
  }
  attributes.Add(declaration, namespaceName);
}

}  // namespace

bool SignatureTagWithRequiredNamespace(const std::string& NodeName) {
  static const char* const kNames[] = {
      "Signature",  "SignedInfo", "CanonicalizationMethod", "SignatureMethod", "HMACOutputLength",
      "Reference",  "Transforms", "Transform",              "DigestMethod",    "DigestValue",
      "SignatureValue", "KeyInfo", "X509Data",              "X509Certificate", "Object"};
  for (const char* name : kNames)
    if (NodeName.find(name) != std::string::npos) return true;
  return false;
}

std::vector<TNamespaceFinding> CheckNamespaces(xmlDoc* ADocument, const std::string& P,
                                               std::vector<std::string>& TagsAssinatura) {
  std::vector<TNamespaceFinding> findings;
  const xmlNode* root = ADocument != nullptr ? xmlDocGetRootElement(ADocument) : nullptr;
  TNameList tags(TagsAssinatura);
  if (root != nullptr) CollectSignatureTags(root, tags);

  TPrefixList tissPrefixes;
  if (root != nullptr)
    for (const xmlNode* n = NextElement(root, root); n != nullptr; n = NextElement(n, root)) {
      const std::string name = QualifiedName(n);
      if (!tags.Contains(name)) tissPrefixes.Add(PrefixOf(name));
    }
  const std::vector<std::string>& prefixes = tissPrefixes.Get();
  if (prefixes.size() == 1 && prefixes.front() == P)
    findings.push_back(
        Success("O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de comunicação."));
  else if (prefixes.size() == 1)
    findings.push_back(Error("O namespace " + prefixes.front() + " é inválido. O esperado é \"" + P + "\"."));
  else if (prefixes.size() > 1)
    findings.push_back(
        Error("Foram encontrado vários namespaces nas tags do xml. O esperado é apenas \"" + P + "\"."));
  else
    findings.push_back(Error("É necessário incluir o namespace \"" + P + "\" nas tags do xml."));

  if (TagsAssinatura.empty()) return findings;
  TPrefixList signaturePrefixes;
  std::string wrongTags;
  for (const auto& name : TagsAssinatura) {
    if (SignatureTagWithRequiredNamespace(name)) signaturePrefixes.Add(PrefixOf(name));
    if (PrefixOf(name) != kSignaturePrefix) wrongTags += (wrongTags.empty() ? "" : ", ") + name;
  }
  const std::vector<std::string>& found = signaturePrefixes.Get();
  if (found.size() == 1 && found.front() == kSignaturePrefix)
    findings.push_back(Success("O namespace da assinatura digital é válido."));
  else if (found.size() == 1)
    findings.push_back(Error("O namespace \"" + found.front() +
                             "\" é inválido para a assinatura digital. O esperado é \"ds\".\r\n"
                             "Tags com namespace incorreto: " +
                             wrongTags));
  else if (found.size() > 1)
    findings.push_back(Error(
        "Algumas tags de assinatura digital estão com o namespace incorreto. O esperado é apenas o namespace "
        "\"ds\".\r\nTags com namespace incorreto: " +
        wrongTags));
  else
    findings.push_back(
        Error("As tags de assinatura digital estão sem namespace. É esperado o namespace \"ds\".\r\n"
              "Tags com namespace ausente: " +
              wrongTags));
  return findings;
}

std::string ExpectedPrefix(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  if (!ArquivoTiss) return "ans";
  if (const TArquivoTissClass* root = TArquivoTissFactory().GetArquivoTissClass(ArquivoTiss->Versao()))
    return root->GetNamespace();
  // A file bound by a root the factory does not list (a model of the tests) keeps its own root's.
  if (auto base = std::dynamic_pointer_cast<TArquivoTissBase>(ArquivoTiss)) return base->ArquivoTissClass().GetNamespace();
  return "ans";
}

// ---- check ---------------------------------------------------------------------------------------

TNamespaceValidation::TNamespaceValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}

void TNamespaceValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) { Check(MensagemTiss); }

void TNamespaceValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) { Check(Monitoramento); }

void TNamespaceValidation::Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) {
  Check(MonitoramentoQualidade);
}

void TNamespaceValidation::Check(const std::shared_ptr<IArquivoTiss>& F) {
  ClearMessages();
  SetValidated();
  // Each visit looks at its own file only.
  FTagsAssinatura.clear();
  if (!F) return;
  const std::string P = ExpectedPrefix(F);
  for (const TNamespaceFinding& found : CheckNamespaces(F->Xml()->XmlDocument().get(), P, FTagsAssinatura)) {
    auto finding = TValidationMessage::Create(this, found.MsgType, found.Reason, "", 0, 0, 0);
    if (found.MsgType == xml::mtError) finding->Solvers().push_back(TNamespaceSolver::Create(F));
    AddValidationMessage(finding);
  }
}

// ---- fix ------------------------------------------------------------------------------------------

TNamespaceSolver::TNamespaceSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) : TAbstractSolver(ArquivoTiss) {}

std::shared_ptr<TNamespaceSolver> TNamespaceSolver::Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  return std::make_shared<TNamespaceSolver>(ArquivoTiss);
}

std::string TNamespaceSolver::Description() const { return "Corrigir namespaces. "; }

void TNamespaceSolver::Solve() {
  if (FSolved) return;
  const std::shared_ptr<IArquivoTiss>& arquivo = ArquivoTiss();
  if (!arquivo) return;
  const std::string P = ExpectedPrefix(arquivo);
  std::shared_ptr<xml::IXmlDocumentNode> document = arquivo->Xml()->DocumentNode();
  NodePtr root = document->DocumentElement();
  if (root) {
    TElementWalk walk = WalkElements(root);
    // After the fix every element carries P or "ds"; only attributes may still use other prefixes.
    std::unordered_set<std::string> inUse = walk.attributePrefixes;
    inUse.insert(P);
    if (walk.writtenSignature) {
      inUse.insert(kSignaturePrefix);
      DeclarePrefix(root, kSignaturePrefix, kXmlDsigNamespace, kXmlDsigMarker, inUse);
    }
    DeclarePrefix(root, P, kTissNamespace, kTissNamespaceMarker, inUse);
    for (size_t i = 0; i < walk.elements.size(); ++i)
      walk.elements[i]->SetPrefix(walk.signature[i] ? kSignaturePrefix : P);
  }
  FSolved = true;
}

std::string TNamespaceSolver::SolvedXml() {
  std::string text = TAbstractSolver::SolvedXml();
  if (!xml::TXml::Create(text)->XmlErrors().empty()) throw xml::EInvalidXml("Invalid Xml.");
  return text;
}

}  // namespace vexo::tiss::validation
