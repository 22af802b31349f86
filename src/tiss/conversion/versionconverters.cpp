/*
 * Holds the chain of conversion steps for batch-of-claim-forms messages and the converter that
 * walks it. Each step converts between one version and its direct neighbour: Convert checks the
 * source, edits it, rebinds the document as the neighbour version, rewrites the root's namespace
 * attributes and the header version, then edits the result. On the in-place road the source's own
 * tree is reused when ReadBackInPlace allows it; otherwise, and always on the text road, the
 * document is written out and parsed anew. TVersionConverter finds each step by transaction and
 * version and follows NextVersion or PreviousVersion to list the reachable versions. It then runs
 * the steps one after another, rebinding after each step and calling FOnConverter before the next.
 */
#include "tiss/conversion/versionconverters.h"

#include <algorithm>

#include "tiss/binding/factory.h"
#include "tiss/conversion/edits.h"
#include "tiss/core/exceptions.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/schema.h"
#include "xml/node.h"
#include "xml/readback.h"
#include "xml/xml.h"
#include "xml/xpath.h"

namespace vexo::tiss::conversion {

namespace {

// Matches "xmlns" itself or any name starting with "xmlns:" (rfind at position 0 is a starts-with
// test): "xmlns:ds" matches, "xmlnsx" does not.
bool IsNamespaceDeclaration(const std::string& AName) { return AName == "xmlns" || AName.rfind("xmlns:", 0) == 0; }

// The prefix a declaration binds: "" for the default namespace.
std::string DeclaredPrefix(const std::string& AName) { return AName == "xmlns" ? std::string() : AName.substr(6); }

// The text before the first colon, or "" when there is none: "ds:Signature" gives "ds". For a
// declaration such as "xmlns:ds" this gives "xmlns", which is why PrefixInUse sets declarations
// aside before comparing.
std::string PrefixOf(const std::string& AName) {
  const size_t colon = AName.find(':');
  return colon == std::string::npos ? std::string() : AName.substr(0, colon);
}

// Uses the child list of the wrapped node when there is one, otherwise the interface's ChildNodes.
// The result may be null, and pushChildren checks for that.
const xml::TXmlNodeList* ChildrenOf(xml::IXmlNode& ANode) {
  if (const xml::TXmlNode* own = ANode.OwnNode()) return own->ChildList();
  return &ANode.ChildNodes();
}

// Whether the root's declaration of APrefix ("" for the default namespace) is still needed: some
// element (the root included) or attribute below the root (the root's own are all replaced) bears
// the prefix where no nearer declaration of it hides the root's. Attributes never take the default
// namespace.
bool PrefixInUse(const std::shared_ptr<xml::IXmlNode>& ARoot, const std::string& APrefix) {
  // The root's own name uses the root's declaration, so a match here keeps it without any walk.
  if (ARoot->Prefix() == APrefix) return true;
  const std::string declaration = APrefix.empty() ? "xmlns" : "xmlns:" + APrefix;
  // A depth-first walk with an explicit stack. Only tag nodes are pushed, since other nodes carry
  // no prefix.
  std::vector<xml::IXmlNode*> pending;
  auto pushChildren = [&pending](xml::IXmlNode& node) {
    const xml::TXmlNodeList* children = ChildrenOf(node);
    if (!children) return;
    // Children are pushed last to first so that they pop in document order.
    for (int i = children->Count(); i-- > 0;)
      if (children->At(i)->IsTagNode()) pending.push_back(children->At(i));
  };
  pushChildren(*ARoot);
  while (!pending.empty()) {
    xml::IXmlNode* element = pending.back();
    pending.pop_back();
    // hidden: this element redeclares the prefix. Its own name and its whole subtree then bind to
    // that nearer declaration, so the root's declaration does not matter there.
    bool hidden = false;
    bool used = element->Prefix() == APrefix;
    // A prefixed attribute counts as a use. Unprefixed attributes never take the default
    // namespace, so they are only checked when APrefix is not empty, and declarations are skipped
    // because their PrefixOf is "xmlns".
    if (element->HasAttributes()) {
      for (const auto& attribute : element->Attributes()) {
        const std::string name = attribute->Name();
        if (name == declaration) hidden = true;
        else if (!APrefix.empty() && !IsNamespaceDeclaration(name) && PrefixOf(name) == APrefix) used = true;
      }
    }
    // Checked before used: an element that redeclares the prefix is skipped along with its
    // subtree, even when it bears the prefix itself.
    if (hidden) continue;
    if (used) return true;
    pushChildren(*element);
  }
  // No element or attribute depends on the root's declaration, so SetTargetVersion drops it.
  return false;
}

EConversionNotSupported NotReachable(const std::string& AFrom, const std::string& ATarget) {
  return EConversionNotSupported("Conversão não suportada da versão " + AFrom + " para a versão " + ATarget + ".");
}

}  // namespace

// ---- common step ---------------------------------------------------------------------------------

TTissConverterEnvioLoteGuias::TTissConverterEnvioLoteGuias(std::string AVersion, std::string APreviousVersion,
                                                           std::string ANextVersion)
    : FVersion(std::move(AVersion)),
      FPreviousVersion(std::move(APreviousVersion)),
      FNextVersion(std::move(ANextVersion)) {}

// Runs the whole conversion on the text road and writes the result. With no next version it
// returns the empty text before CheckSource runs, so a source of the wrong kind does not raise
// here.
std::string TTissConverterEnvioLoteGuias::Up(const std::shared_ptr<IArquivoTiss>& Source) {
  if (FNextVersion.empty()) return {};
  return Written(*Convert(Source, FNextVersion, true, TRoad::Text));
}

std::string TTissConverterEnvioLoteGuias::Down(const std::shared_ptr<IArquivoTiss>& Source) {
  if (FPreviousVersion.empty()) return {};
  return Written(*Convert(Source, FPreviousVersion, false, TRoad::Text));
}

// Returns null rather than empty text at the top of the chain; TVersionConverter::Convert turns
// that null into NotReachable.
std::shared_ptr<IArquivoTiss> TTissConverterEnvioLoteGuias::UpInPlace(const std::shared_ptr<IArquivoTiss>& Source) {
  if (FNextVersion.empty()) return nullptr;
  return Convert(Source, FNextVersion, true, TRoad::InPlace);
}

std::shared_ptr<IArquivoTiss> TTissConverterEnvioLoteGuias::DownInPlace(const std::shared_ptr<IArquivoTiss>& Source) {
  if (FPreviousVersion.empty()) return nullptr;
  return Convert(Source, FPreviousVersion, false, TRoad::InPlace);
}

// Source edits run on the source binding before Rebind, and target edits run on the new binding
// after the header version is set. A step therefore changes the old layout with the old binding
// and the new layout with the new one.
std::shared_ptr<IMensagemTiss> TTissConverterEnvioLoteGuias::Convert(const std::shared_ptr<IArquivoTiss>& Source,
                                                                     const std::string& ATarget, bool AUp,
                                                                     TRoad ARoad) {
  // Throws EConversionNotSupported rather than returning null, so the rest of Convert can rely on
  // a message.
  const std::shared_ptr<IMensagemTiss> source = CheckSource(Source, ATarget);
  if (AUp) EditSourceUp(*source);
  else EditSourceDown(*source);
  const std::shared_ptr<IMensagemTiss> target = Rebind(*source, ATarget, ARoad);
  SetTargetVersion(*target, ATarget);
  if (AUp) EditTargetUp(*target);
  else EditTargetDown(*target);
  return target;
}

std::shared_ptr<IMensagemTiss> TTissConverterEnvioLoteGuias::CheckSource(const std::shared_ptr<IArquivoTiss>& Source,
                                                                         const std::string& ATarget) const {
  // Two distinct refusals: a transaction other than the step's, then a file of that transaction
  // that does not bind as a message. Both name the version pair, for example "3.02.00 -> 3.02.01".
  if (Source->TipoTransacao() != TipoTransacao())
    throw EConversionNotSupported("Conversão não suportada para esse tipo de transação (" +
                                  EnumName(Source->TipoTransacao()) + "). " + FVersion + " -> " + ATarget);
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Source);
  if (!mensagem)
    throw EConversionNotSupported("Conversão não suportada para esse tipo de arquivo (" +
                                  EnumName(Source->TipoArquivo()) + "). " + FVersion + " -> " + ATarget);
  return mensagem;
}

std::shared_ptr<IMensagemTiss> TTissConverterEnvioLoteGuias::Rebind(IMensagemTiss& Mensagem, const std::string& AVersion,
                                                                    TRoad ARoad) {
  std::shared_ptr<xml::IXml> xml;
  // Only the in-place road tries to keep the source tree; when ReadBackInPlace returns false it
  // falls through to the text path below.
  if (ARoad == TRoad::InPlace) {
    const std::shared_ptr<xml::IXmlDocumentNode> document = Mensagem.Xml()->DocumentNode();
    if (xml::ReadBackInPlace(*document)) xml = xml::TXml::CreateOfTree(document);
  }
  // Reached on the text road and whenever the in-place read-back failed: the current document is
  // written and parsed again.
  if (!xml) xml = xml::TXml::Create(Written(Mensagem));
  const TArquivoTissFactory factory;
  // A version the factory has no class for raises ETissVersionNotSupported; a class that builds
  // something other than a message raises ETissMessageNotImplemented.
  const TArquivoTissClass* root = factory.GetArquivoTissClass(AVersion);
  if (!root) throw ETissVersionNotSupported(AVersion);
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(root->New(xml));
  if (!mensagem) throw ETissMessageNotImplemented(AVersion);
  return mensagem;
}

void TTissConverterEnvioLoteGuias::SetTargetVersion(IMensagemTiss& Target, const std::string& ATarget) {
  // Only a root named mensagemTISS gets its attributes rewritten; the header version at the end is
  // set either way.
  const std::shared_ptr<xml::IXmlNode> root = Target.Xml()->DocumentNode()->DocumentElement();
  if (root && root->LocalName() == "mensagemTISS") {
    // Every other attribute of the root goes, but a namespace declaration the document still uses
    // (a signature's "xmlns:ds", a default namespace its elements rely on) is kept after the three:
    // without it the text would no longer be namespace-well-formed.
    std::vector<std::shared_ptr<xml::IXmlAttribute>> kept;
    xml::TXmlAttributeList& attributes = root->Attributes();
    for (const auto& attribute : attributes) {
      const std::string name = attribute->Name();
      // Attributes that are not declarations (such as an old schemaLocation) and the two
      // declarations re-added below are dropped outright.
      if (!IsNamespaceDeclaration(name) || name == "xmlns:ans" || name == "xmlns:xsi") continue;
      // The attribute objects are held in kept before the list is cleared and are added back after
      // the three standard attributes.
      if (PrefixInUse(root, DeclaredPrefix(name))) kept.push_back(attribute);
    }
    while (attributes.Count() > 0) attributes.Delete(attributes.Count() - 1);
    const std::string ns = kTissNamespace;
    attributes.Add("xmlns:ans", ns);
    attributes.Add("xmlns:xsi", kXsiNamespace);
    // The value pairs the namespace with a path under it: namespace, a space, the namespace again,
    // "/", then the schema file name for the target version.
    attributes.Add("xsi:schemaLocation", ns + " " + ns + "/" + validation::SchemaFileName("", taMensagemTISS, ATarget));
    for (const auto& attribute : kept) attributes.Add(attribute);
  }
  // The header's version element must match the version the document is now bound as, because
  // Versao() is what TVersionConverter uses to pick the next step.
  Target.Cabecalho()->Versao().SetValue(ATarget);
}

// The whole document's text, declarations included.
std::string TTissConverterEnvioLoteGuias::Written(IArquivoTiss& ArquivoTiss) {
  return ArquivoTiss.Xml()->DocumentNode()->Xml();
}

// ---- the steps -----------------------------------------------------------------------------------

namespace {

// Takes the header's version element of a name out of the source document.
void RemoveHeaderElement(IMensagemTiss& Source, const std::string& AName) {
  // Looks for mensagemTISS/cabecalho/AName; when either is missing the document stays as it is.
  const std::shared_ptr<xml::IXmlNode> document = Source.Xml()->DocumentNode();
  const std::shared_ptr<xml::IXmlNode> cabecalho =
      document->XPath("mensagemTISS")->GetNodeName("cabecalho")->SelectSingleNode();
  if (!cabecalho) return;
  if (const std::shared_ptr<xml::IXmlNode> element = cabecalho->XPath(AName)->SelectSingleNode())
    cabecalho->ChildNodes().Remove(element);
}

}  // namespace

TTissConverterEnvioLoteGuias_3_02_00::TTissConverterEnvioLoteGuias_3_02_00()
    : TTissConverterEnvioLoteGuias("3.02.00", "", "3.02.01") {}

TTissConverterEnvioLoteGuias_3_02_01::TTissConverterEnvioLoteGuias_3_02_01()
    : TTissConverterEnvioLoteGuias("3.02.01", "3.02.00", "3.02.02") {}

// The element is removed before the rebind to 3.02.02, so the new binding never sees it.
void TTissConverterEnvioLoteGuias_3_02_01::EditSourceUp(IMensagemTiss& Source) {
  RemoveHeaderElement(Source, "versaoPadrao");
}

TTissConverterEnvioLoteGuias_3_02_02::TTissConverterEnvioLoteGuias_3_02_02()
    : TTissConverterEnvioLoteGuias("3.02.02", "3.02.01", "3.03.00") {}

// After binding as 3.03.00, council codes are padded to two characters: "1" becomes "01".
void TTissConverterEnvioLoteGuias_3_02_02::EditTargetUp(IMensagemTiss& Target) { PadCouncilCodes(Target); }

void TTissConverterEnvioLoteGuias_3_02_02::EditSourceDown(IMensagemTiss& Source) {
  // Downward from 3.02.02 the element taken out is named "Padrao", not "versaoPadrao" as on the
  // way up.
  RemoveHeaderElement(Source, "Padrao");
}

TTissConverterEnvioLoteGuias_3_03_00::TTissConverterEnvioLoteGuias_3_03_00()
    : TTissConverterEnvioLoteGuias("3.03.00", "3.02.02", "3.03.01") {}

// Codes are stripped of leading zeros on the 3.02.02 binding: "06" becomes "6".
void TTissConverterEnvioLoteGuias_3_03_00::EditTargetDown(IMensagemTiss& Target) { StripCouncilCodes(Target); }

TTissConverterEnvioLoteGuias_3_03_01::TTissConverterEnvioLoteGuias_3_03_01()
    : TTissConverterEnvioLoteGuias("3.03.01", "3.03.00", "3.03.02") {}

TTissConverterEnvioLoteGuias_3_03_02::TTissConverterEnvioLoteGuias_3_03_02()
    : TTissConverterEnvioLoteGuias("3.03.02", "3.03.01", "3.03.03") {}

TTissConverterEnvioLoteGuias_3_03_03::TTissConverterEnvioLoteGuias_3_03_03()
    : TTissConverterEnvioLoteGuias("3.03.03", "3.03.02", "3.04.00") {}

// The items are numbered after binding as 3.04.00, so every form leaves this step with
// sequencialItem set.
void TTissConverterEnvioLoteGuias_3_03_03::EditTargetUp(IMensagemTiss& Target) { NumberItems(Target); }

// No previous version here: downward chains from 3.04.00 or above stop at 3.04.00, and 3.03.03 is
// reachable only from below.
TTissConverterEnvioLoteGuias_3_04_00::TTissConverterEnvioLoteGuias_3_04_00()
    : TTissConverterEnvioLoteGuias("3.04.00", "", "3.04.01") {}

TTissConverterEnvioLoteGuias_3_04_01::TTissConverterEnvioLoteGuias_3_04_01()
    : TTissConverterEnvioLoteGuias("3.04.01", "3.04.00", "3.05.00") {}

TTissConverterEnvioLoteGuias_3_05_00::TTissConverterEnvioLoteGuias_3_05_00()
    : TTissConverterEnvioLoteGuias("3.05.00", "3.04.01", "4.00.00") {}

// Upward from 3.05.00 this override replaces the common sequence, so the EditSource and EditTarget
// hooks are not used on this step.
std::shared_ptr<IMensagemTiss> TTissConverterEnvioLoteGuias_3_05_00::Convert(
    const std::shared_ptr<IArquivoTiss>& Source, const std::string& ATarget, bool AUp, TRoad ARoad) {
  // Downward, the common sequence applies and only the common edits happen.
  if (!AUp) return TTissConverterEnvioLoteGuias::Convert(Source, ATarget, AUp, ARoad);
  const std::shared_ptr<IMensagemTiss> source = CheckSource(Source, ATarget);
  // Two passes over two bindings: the names go while the file still binds as 3.05.00, and the
  // 4.00.00 binding then places what that version adds. The names of the requesting contractors
  // live only as long as this call, by the form's position, so conversions never share them.
  const std::shared_ptr<IMensagemTiss> original = Rebind(*source, Version(), ARoad);
  const TContratados contratados = RemovePersonalData(*original);
  const std::shared_ptr<IMensagemTiss> converted = Rebind(*original, ATarget, ARoad);
  SetTargetVersion(*converted, ATarget);
  AddRegimeAtendimento(*converted, contratados);
  return converted;
}

// Like 3.04.00, this is the bottom of its segment, so downward chains from 4.00.00 or above stop
// here.
TTissConverterEnvioLoteGuias_4_00_00::TTissConverterEnvioLoteGuias_4_00_00()
    : TTissConverterEnvioLoteGuias("4.00.00", "", "4.00.01") {}

TTissConverterEnvioLoteGuias_4_00_01::TTissConverterEnvioLoteGuias_4_00_01()
    : TTissConverterEnvioLoteGuias("4.00.01", "4.00.00", "4.01.00") {}

TTissConverterEnvioLoteGuias_4_01_00::TTissConverterEnvioLoteGuias_4_01_00()
    : TTissConverterEnvioLoteGuias("4.01.00", "4.00.01", "4.02.00") {}

TTissConverterEnvioLoteGuias_4_02_00::TTissConverterEnvioLoteGuias_4_02_00()
    : TTissConverterEnvioLoteGuias("4.02.00", "4.01.00", "4.03.00") {}

// The fields are left empty; TVersionConverter's FOnConverter may fill them once the step has
// returned.
void TTissConverterEnvioLoteGuias_4_02_00::EditTargetUp(IMensagemTiss& Target) { EmptyCaraterAtendimento(Target); }

// The top of the chain: UpInPlace returns null and Up returns empty text.
TTissConverterEnvioLoteGuias_4_03_00::TTissConverterEnvioLoteGuias_4_03_00()
    : TTissConverterEnvioLoteGuias("4.03.00", "4.02.00", "") {}

void TTissConverterEnvioLoteGuias_4_03_00::EditTargetDown(IMensagemTiss& Target) {
  RemoveElementsAddedIn4_03_00(Target);
}

// ---- chains --------------------------------------------------------------------------------------

TVersionConverter::TVersionConverter() {
  // One step for each version from 3.02.00 to 4.03.00. FindConverter searches this list by
  // transaction and version, so the order has no effect on lookups.
  FConverters = {
      std::make_shared<TTissConverterEnvioLoteGuias_3_02_00>(), std::make_shared<TTissConverterEnvioLoteGuias_3_02_01>(),
      std::make_shared<TTissConverterEnvioLoteGuias_3_02_02>(), std::make_shared<TTissConverterEnvioLoteGuias_3_03_00>(),
      std::make_shared<TTissConverterEnvioLoteGuias_3_03_01>(), std::make_shared<TTissConverterEnvioLoteGuias_3_03_02>(),
      std::make_shared<TTissConverterEnvioLoteGuias_3_03_03>(), std::make_shared<TTissConverterEnvioLoteGuias_3_04_00>(),
      std::make_shared<TTissConverterEnvioLoteGuias_3_04_01>(), std::make_shared<TTissConverterEnvioLoteGuias_3_05_00>(),
      std::make_shared<TTissConverterEnvioLoteGuias_4_00_00>(), std::make_shared<TTissConverterEnvioLoteGuias_4_00_01>(),
      std::make_shared<TTissConverterEnvioLoteGuias_4_01_00>(), std::make_shared<TTissConverterEnvioLoteGuias_4_02_00>(),
      std::make_shared<TTissConverterEnvioLoteGuias_4_03_00>(),
  };
}

// The first step whose transaction and version both match; null when none does.
std::shared_ptr<IVersionConverter> TVersionConverter::FindConverter(TEnumTipoTransacaoTiss TipoTransacao,
                                                                    const std::string& AVersion) const {
  for (const auto& converter : FConverters)
    if (converter->TipoTransacao() == TipoTransacao && converter->Version() == AVersion) return converter;
  return nullptr;
}

// Follows the neighbours from FromVersion, nearest first, until a step has no neighbour or no step
// exists for the next version. Going down from 3.03.03 gives 3.03.02, 3.03.01, 3.03.00, 3.02.02,
// 3.02.01, 3.02.00 and stops there, because 3.02.00 has no previous version.
std::vector<std::string> TVersionConverter::Reachable(const std::string& FromVersion,
                                                      TEnumTipoTransacaoTiss TipoTransacao, bool AUp) const {
  std::vector<std::string> versions;
  for (auto step = FindConverter(TipoTransacao, FromVersion); step;) {
    const std::string next = AUp ? step->NextVersion() : step->PreviousVersion();
    if (next.empty()) break;
    versions.push_back(next);
    step = FindConverter(TipoTransacao, next);
  }
  return versions;
}

std::vector<std::string> TVersionConverter::NextVersions(const std::string& FromVersion,
                                                         TEnumTipoTransacaoTiss TipoTransacao) const {
  return Reachable(FromVersion, TipoTransacao, true);
}

std::vector<std::string> TVersionConverter::PreviousVersions(const std::string& FromVersion,
                                                             TEnumTipoTransacaoTiss TipoTransacao) const {
  return Reachable(FromVersion, TipoTransacao, false);
}

std::shared_ptr<IArquivoTiss> TVersionConverter::ConvertUpInPlace(const std::shared_ptr<IArquivoTiss>& Source,
                                                                 const std::string& TargetVersion) {
  return Convert(Source, TargetVersion, true);
}

std::shared_ptr<IArquivoTiss> TVersionConverter::ConvertDownInPlace(const std::shared_ptr<IArquivoTiss>& Source,
                                                                   const std::string& TargetVersion) {
  return Convert(Source, TargetVersion, false);
}

std::string TVersionConverter::ConvertUp(const std::shared_ptr<IArquivoTiss>& Source, const std::string& TargetVersion) {
  return Convert(Source, TargetVersion, true)->Xml()->DocumentNode()->Xml();
}

std::string TVersionConverter::ConvertDown(const std::shared_ptr<IArquivoTiss>& Source,
                                           const std::string& TargetVersion) {
  return Convert(Source, TargetVersion, false)->Xml()->DocumentNode()->Xml();
}

std::shared_ptr<IArquivoTiss> TVersionConverter::Convert(const std::shared_ptr<IArquivoTiss>& Source,
                                                         const std::string& TargetVersion, bool AUp) {
  // A target off the chain would run the last step's empty result into the binder; it is refused
  // before anything is converted.
  const std::vector<std::string> reachable = Reachable(Source->Versao(), Source->TipoTransacao(), AUp);
  if (std::find(reachable.begin(), reachable.end(), TargetVersion) == reachable.end())
    throw NotReachable(Source->Versao(), TargetVersion);

  std::shared_ptr<IArquivoTiss> current = Source;
  for (;;) {
    // Each step is looked up again from the version of the current binding, which SetTargetVersion
    // has just set.
    const std::shared_ptr<IVersionConverter> step = FindConverter(current->TipoTransacao(), current->Versao());
    if (!step) throw NotReachable(current->Versao(), TargetVersion);
    const std::shared_ptr<IArquivoTiss> converted = AUp ? step->UpInPlace(current) : step->DownInPlace(current);
    if (!converted) throw NotReachable(current->Versao(), TargetVersion);
    // Bound as the step's result read back would be, which is what the callback and the next step see.
    current = BoundAnew(converted);
    if (FOnConverter) FOnConverter(current->Versao(), current);
    // Returns as soon as the binding's version equals the target. The reachability check
    // guarantees this happens on the walk, unless a step reports a version that differs from its
    // NextVersion or PreviousVersion.
    if (current->Versao() == TargetVersion) return current;
  }
}

// Binds the document again through the factory. The tree is kept when ReadBackInPlace succeeds;
// otherwise the document is written and parsed anew.
std::shared_ptr<IArquivoTiss> BoundAnew(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  const std::shared_ptr<xml::IXmlDocumentNode> document = ArquivoTiss->Xml()->DocumentNode();
  const TArquivoTissFactory factory;
  if (xml::ReadBackInPlace(*document)) return factory.GetNewArquivoTiss(xml::TXml::CreateOfTree(document));
  return factory.GetNewArquivoTiss(xml::TXml::Create(document->Xml()));
}

}  // namespace vexo::tiss::conversion
