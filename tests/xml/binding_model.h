// A small binding model of its own for the binding tests: a message with a header, a choice of two
// blocks (one holding a repeated guide list and a repeated text list) and an epilogue; plus a tiny
// tree notation to build and inspect node trees without the reader.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "xml/binding.h"
#include "xml/exceptions.h"
#include "xml/node.h"

namespace vexo::xml::testmodel {

// ---- interfaces and shapes -------------------------------------------------------------------------

class IGuia : public virtual IXmlBinding {
public:
  virtual xml::Node<std::string> Numero() = 0;
  virtual xml::Node<TDoubleKind> Valor() = 0;
};

class IEpilogo : public virtual IXmlBinding {
public:
  virtual xml::Node<std::string> Hash() = 0;
};

// Something no model class offers, for failed casts.
class INothing : public virtual IXmlBinding {};

class TGuiaShape : public TXmlBinding, public virtual IGuia {
public:
  xml::Node<std::string> Numero() override { return BindingNode<std::string>("ans:numero"); }
  xml::Node<TDoubleKind> Valor() override { return BindingNode<TDoubleKind>("ans:valor"); }
};

class TEpilogoShape : public TXmlBinding, public virtual IEpilogo {
public:
  xml::Node<std::string> Hash() override { return BindingNode<std::string>("ans:hash"); }
};

// Exposes the protected parts of a binding to the tests.
class TOpenBinding : public TXmlBinding {
public:
  using TXmlBinding::GetOrderOfTags;
  using TXmlBinding::ParentBinding;
  using TXmlBinding::SetBindingClass;
};

// Counts its builds, to show that AfterConstruction runs once, after the object is bound.
class TCountingShape : public TXmlBinding {
public:
  static inline int builds = 0;
  static inline bool boundWhenBuilt = false;

protected:
  void AfterConstruction() override {
    TXmlBinding::AfterConstruction();
    ++builds;
    boundWhenBuilt = HasNode();
  }
};

// ---- classes -------------------------------------------------------------------------------------

// Defined bottom-up: a content table points at classes defined before it.
inline constexpr TContentEntry kGuiaContent[] = {
    content::Simple("ans:numero"),
    content::Simple("ans:valor"),
};
inline constinit const TXmlBindingClass kGuia{"v1.TGuia", &kTXmlBinding, &Factory<TGuiaShape>, kGuiaContent};
// The next version's guide: the same shape, a class of its own, content and factory inherited.
inline constinit const TXmlBindingClass kGuiaV2{"v2.TGuia", &kGuia};
// Another version that declares the same shape anew on the base.
inline constinit const TXmlBindingClass kGuiaOtherVersion{"v9.TGuia", &kTXmlBinding, &Factory<TGuiaShape>, kGuiaContent};

inline constexpr TContentEntry kEpilogoContent[] = {content::Simple("ans:hash")};
inline constinit const TXmlBindingClass kEpilogo{"v1.TEpilogo", &kTXmlBinding, &Factory<TEpilogoShape>, kEpilogoContent};

inline constexpr TContentEntry kCabecalhoContent[] = {
    content::Sequence(),
    content::Simple("ans:versao"),
    content::Simple("ans:data"),
    content::Simple("ans:hora"),
    content::Simple("ans:quantidade"),
    content::Simple("ans:valor"),
    content::Simple("ans:ativo"),
    content::End(),
};
inline constinit const TXmlBindingClass kCabecalho{"v1.TCabecalho", &kTXmlBinding, &Factory<TOpenBinding>, kCabecalhoContent};

inline constexpr TContentEntry kBlocoContent[] = {
    content::Sequence(),
    content::Simple("ans:lote"),
    content::ComplexList("ans:guia", &kGuia),
    content::SimpleList("ans:diagnostico"),
    content::Simple("ans:observacao"),
    content::End(),
};
inline constinit const TXmlBindingClass kBloco{"v1.TBloco", &kTXmlBinding, &Factory<TOpenBinding>, kBlocoContent};
inline constexpr TRepoint kBlocoV2Repoints[] = {{"ans:guia", &kGuiaV2}};
inline constinit const TXmlBindingClass kBlocoV2{"v2.TBloco", &kBloco, nullptr, {}, kBlocoV2Repoints};

inline constexpr TContentEntry kMensagemContent[] = {
    content::Sequence(),
    content::Complex("ans:cabecalho", &kCabecalho),
    content::Choice(),
    content::Complex("ans:operadoraParaPrestador", &kBloco),
    content::Complex("ans:prestadorParaOperadora", &kBloco),
    content::End(),
    content::Complex("ans:epilogo", &kEpilogo),
    content::End(),
};
inline constinit const TXmlBindingClass kMensagem{"v1.TMensagem", &kTXmlBinding, &Factory<TOpenBinding>, kMensagemContent};
inline constexpr TRepoint kMensagemV2Repoints[] = {{"prestadorParaOperadora", &kBlocoV2}};
inline constinit const TXmlBindingClass kMensagemV2{"v2.TMensagem", &kMensagem, nullptr, {}, kMensagemV2Repoints};

inline constinit const TXmlBindingClass kCounting{"t.TCounting", &kTXmlBinding, &Factory<TCountingShape>, kEpilogoContent};

// A model computed by code instead of a table.
class TComputedShape : public TXmlBinding {
public:
  static std::unique_ptr<TBindingContentList> Build(TXmlBinding&) {
    return SequenceContent(SimpleElement("ans:a"), ChoiceContent(ComplexElement("ans:b", kGuia)),
                           ComplexElementList("ans:c", kGuia), SimpleElementList("ans:d"));
  }
};
inline constinit const TXmlBindingClass kComputed{"t.TComputed", &kTXmlBinding, &Factory<TComputedShape>, {}, {},
                                        &TComputedShape::Build};

inline TBindingClassRegistration testClasses{&kGuia,    &kGuiaV2,  &kGuiaOtherVersion, &kEpilogo, &kCabecalho,
                                             &kBloco,   &kBlocoV2, &kMensagem,         &kMensagemV2, &kCounting,
                                             &kComputed};

// ---- tree notation -------------------------------------------------------------------------------
//
// Space-separated items: `name` an empty element, `name=text` an element with text, `name(` ... `)`
// an element with children, `#comment` a comment. Dump writes the same notation and marks implicit
// elements with a trailing "?".

struct Doc {
  std::shared_ptr<TXmlDocumentNode> doc;
  std::shared_ptr<IXmlNode> root;
};

inline Doc Parse(const std::string& text) {
  Doc d;
  d.doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  std::vector<std::shared_ptr<IXmlNode>> open{d.doc};
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token == ")") {
      open.pop_back();
      continue;
    }
    std::shared_ptr<IXmlNode> parent = open.back();
    if (token[0] == '#') {
      parent->ChildNodes().Add(TXmlComment::Create(parent, token.substr(1)));
      continue;
    }
    bool opens = token.back() == '(';
    if (opens) token.pop_back();
    std::string text;
    size_t eq = token.find('=');
    if (eq != std::string::npos) {
      text = token.substr(eq + 1);
      token = token.substr(0, eq);
    }
    auto node = TXmlTagNode::Create(parent, token);
    if (eq != std::string::npos) node->SetText(text);
    parent->ChildNodes().Add(node);
    if (opens) open.push_back(node);
  }
  d.root = d.doc->DocumentElement();
  return d;
}

inline std::string Dump(const std::shared_ptr<IXmlNode>& node) {
  std::string out;
  // A work list instead of recursion: ")" markers close elements.
  std::vector<std::shared_ptr<IXmlNode>> todo{node};
  std::vector<bool> closers{false};
  while (!todo.empty()) {
    auto n = todo.back();
    bool closer = closers.back();
    todo.pop_back();
    closers.pop_back();
    if (closer) {
      out += ")";
      continue;
    }
    if (!out.empty() && out.back() != '(') out += " ";
    if (n->IsCommentNode()) {
      out += "#" + n->Text();
      continue;
    }
    out += n->Name();
    if (n->IsImplicit()) out += "?";
    auto tag = std::dynamic_pointer_cast<IXmlTagNode>(n);
    if (tag && tag->TextNode()) out += "=" + tag->Text();
    if (n->HasChildNodes()) {
      out += "(";
      todo.push_back(nullptr);
      closers.push_back(true);
      const auto& kids = n->ChildNodes();
      for (int i = kids.Count() - 1; i >= 0; --i) {
        todo.push_back(kids[i]);
        closers.push_back(false);
      }
    }
  }
  return out;
}

template <class T = TOpenBinding>
std::shared_ptr<T> Bind(const TXmlBindingClass& cls, const Doc& d) {
  return std::dynamic_pointer_cast<T>(TXmlBinding::Create(cls, d.doc));
}

template <class T>
std::shared_ptr<T> Child(const std::shared_ptr<TXmlBinding>& parent, const std::string& name) {
  return std::dynamic_pointer_cast<T>(parent->Binding(name));
}

}  // namespace vexo::xml::testmodel
