#include "tiss/validation/namespace.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_set>

#include "tiss/binding/factory.h"
#include "tiss/core/base.h"
#include "tiss/core/interfaces.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

// ---- the check's walk ----------------------------------------------------------------------------

using NodePtr = std::shared_ptr<xml::IXmlNode>;

// The part of a qualified name before its first ":"; empty for a name without one.
std::string_view PrefixOf(std::string_view qualifiedName) {
  const size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualifiedName.substr(0, colon);
}

std::string PrefixOf(const std::string& qualifiedName) { return std::string(PrefixOf(std::string_view(qualifiedName))); }

// Names kept once each in the order first met. Almost every element repeats a name already seen
// (a file has a few hundred distinct names), so a small table of the names last met answers most
// questions before the set is asked.
class TNameList {
public:
  void Add(std::string_view name) {
    std::string_view& recent = recent_[Slot(name)];
    if (recent == name) return;
    recent = name;
    if (seen_.insert(name).second) names_.push_back(name);
  }
  const std::vector<std::string_view>& Names() const { return names_; }

private:
  static size_t Slot(std::string_view name) {
    const size_t n = name.size();
    if (n == 0) return 0;
    return (n * 31u + static_cast<unsigned char>(name[n - 1]) * 7u + static_cast<unsigned char>(name[n / 2])) %
           kSlots;
  }
  static constexpr size_t kSlots = 251;
  std::string_view recent_[kSlots];
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> seen_;
};

// Distinct prefixes in the order first met; a list holding the empty prefix alone counts as none.
class TPrefixList {
public:
  void Add(std::string_view prefix) {
    for (const auto& p : prefixes_)
      if (p == prefix) return;
    prefixes_.emplace_back(prefix);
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

// What one walk over the elements of the text gathers: the names of the signature elements, in
// the three groups the findings list them in ("Signature" elements and everything inside one, then
// what lies inside an "assinaturaDigital", then inside an "assinaturaDigitalGuia"), and the
// distinct names of the elements below the root in the order first met.
struct TNamespaceWalk {
  TNameList signature[3];
  TNameList below;
};

// An element of the tree as the walk sees it: its name and its children. A tree of ours lends its
// names; another implementation's are copied into `copies`, which outlive the walk. The walk meets
// every node of a large file: the kinds of our tree are told apart by their exact type, which costs
// far less than a cast that searches the class graph.
struct TElementView {
  std::string_view name;
  const xml::TXmlNodeList* children = nullptr;
  bool implicit = false;
};

bool ViewOf(xml::IXmlNode* node, std::vector<std::unique_ptr<std::string>>& copies, TElementView& view) {
  const std::type_info& type = typeid(*node);
  if (type == typeid(xml::TXmlTagNode)) {
    // The complete object is a TXmlTagNode, so its address is one.
    const auto* own = static_cast<const xml::TXmlTagNode*>(dynamic_cast<const void*>(node));
    view.name = own->NameRef();
    view.children = own->ChildList();
    view.implicit = own->IsImplicit();
    return true;
  }
  if (type == typeid(xml::TXmlTextNode) || type == typeid(xml::TXmlComment) || type == typeid(xml::TXmlCDataSection))
    return false;
  if (!node->IsTagNode()) return false;
  view.implicit = node->IsImplicit();
  if (view.implicit) return true;
  copies.push_back(std::make_unique<std::string>(node->Name()));
  view.name = *copies.back();
  view.children = node->HasChildNodes() ? &node->ChildNodes() : nullptr;
  return true;
}

// The walk is bound by memory latency, not by work: the nodes of a child list are asked for ahead,
// all at once, so that their loads overlap. A node's interface part lies at the end of the object.
void PrefetchChildren(const xml::TXmlNodeList& children) {
  for (int i = 0; i < children.Count(); ++i) {
    const char* at = reinterpret_cast<const char*>(children.At(i));
    __builtin_prefetch(at);
    __builtin_prefetch(at - 64);
    __builtin_prefetch(at - 128);
  }
}

// What the walk reads of an element's name, kept by the name's address: a tree of ours keeps one copy
// of each name, so most elements find theirs here and the local part is taken once per name. A copy
// of another implementation's name has an address of its own and is simply read again. Names do not
// change or go during a walk.
class TNameFacts {
public:
  struct TFacts {
    const char* data = nullptr;
    size_t size = 0;
    unsigned containers = 0;  // the group bits the element opens for what it holds
    bool signature = false;   // its local name is "Signature"
    bool below = false;       // already in the walk's list of names below the root
  };

  TFacts& Of(std::string_view name) {
    TFacts& facts = slots_[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % kSlots];
    if (facts.data == name.data() && facts.size == name.size()) return facts;
    facts = TFacts{name.data(), name.size()};
    const std::string_view local = xml::LocalPartOf(name);
    // The container names end with "e", "l" or "a": most names leave at their last letter.
    const char last = local.empty() ? '\0' : local.back();
    if (last == 'e' || last == 'l') {
      if (local == "Signature") facts.containers = 1u;
      else if (local == "assinaturaDigital") facts.containers = 2u;
    }
    else if (last == 'a' && local == "assinaturaDigitalGuia") facts.containers = 4u;
    facts.signature = facts.containers == 1u;
    return facts;
  }

private:
  static constexpr size_t kSlots = 509;
  TFacts slots_[kSlots];
};

// Elements that only reads created are not in the text and are left out, with what they hold.
void WalkCheckedElements(const NodePtr& root, TNamespaceWalk& walk) {
  struct Frame {
    const xml::TXmlNodeList* list;
    int next;
    unsigned inside;  // bit k: inside a container of group k
  };
  std::vector<std::unique_ptr<std::string>> copies;
  std::vector<Frame> stack;
  auto names = std::make_unique<TNameFacts>();
  auto visit = [&](const TElementView& element, unsigned inside, bool isRoot) {
    TNameFacts::TFacts& facts = names->Of(element.name);
    const unsigned childrenInside = inside | facts.containers;
    if (inside != 0 || childrenInside != 0) {
      if ((inside & 1u) != 0 || facts.signature) walk.signature[0].Add(element.name);
      if ((inside & 2u) != 0) walk.signature[1].Add(element.name);
      if ((inside & 4u) != 0) walk.signature[2].Add(element.name);
    }
    // A name already in the list would be left as it is.
    if (!isRoot && !facts.below) {
      walk.below.Add(element.name);
      facts.below = true;
    }
    if (element.children != nullptr && !element.children->IsEmpty()) {
      PrefetchChildren(*element.children);
      stack.push_back({element.children, 0, childrenInside});
    }
  };
  TElementView element;
  if (!root || !ViewOf(root.get(), copies, element) || element.implicit) return;
  visit(element, 0, true);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.list->Count()) {
      stack.pop_back();
      continue;
    }
    xml::IXmlNode* child = top.list->At(top.next++);
    element = TElementView();
    if (!ViewOf(child, copies, element) || element.implicit) continue;
    visit(element, top.inside, false);
  }
}

// ---- the fix's walk ---------------------------------------------------------------------------------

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

std::vector<TNamespaceFinding> CheckNamespaces(const std::shared_ptr<xml::IXmlDocumentNode>& ADocument,
                                               const std::string& P, std::vector<std::string>& TagsAssinatura) {
  std::vector<TNamespaceFinding> findings;
  TNamespaceWalk walk;
  if (ADocument)
    if (NodePtr root = ADocument->DocumentElement()) WalkCheckedElements(root, walk);

  // The names given plus those of the three groups, each once, group after group.
  std::unordered_set<std::string> tags(TagsAssinatura.begin(), TagsAssinatura.end());
  for (const TNameList& group : walk.signature)
    for (std::string_view name : group.Names()) {
      std::string text(name);
      if (tags.insert(text).second) TagsAssinatura.push_back(std::move(text));
    }

  TPrefixList tissPrefixes;
  for (std::string_view name : walk.below.Names())
    if (tags.count(std::string(name)) == 0) tissPrefixes.Add(PrefixOf(name));
  const std::vector<std::string>& prefixes = tissPrefixes.Get();
  if (prefixes.size() == 1 && prefixes.front() == P)
    findings.push_back(
        Success("O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de comunicação."));
  else if (prefixes.size() == 1)
    findings.push_back(
        Error("O namespace " + xml::ShownValue(prefixes.front()) + " é inválido. O esperado é \"" + P + "\"."));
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
    if (PrefixOf(name) != kSignaturePrefix) wrongTags += (wrongTags.empty() ? "" : ", ") + xml::ShownValue(name);
  }
  const std::vector<std::string>& found = signaturePrefixes.Get();
  if (found.size() == 1 && found.front() == kSignaturePrefix)
    findings.push_back(Success("O namespace da assinatura digital é válido."));
  else if (found.size() == 1)
    findings.push_back(Error("O namespace \"" + xml::ShownValue(found.front()) +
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
  for (const TNamespaceFinding& found : CheckNamespaces(F->Xml()->DocumentNode(), P, FTagsAssinatura)) {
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
