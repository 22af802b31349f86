#include "xml/readback.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vexo::xml {
namespace {

// A line break that the reader of a text whose lines end in CR LF gives otherwise: a lone LF or CR.
bool HasBreakOtherThanCrLf(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    if (p[i] > '\r') continue;
    if (p[i] == '\n') return true;
    if (p[i] == '\r') {
      if (i + 1 < n && p[i + 1] == '\n') {
        ++i;
        continue;
      }
      return true;
    }
  }
  return false;
}

std::string WithCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string_view PrefixOf(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

template <class T>
bool Is(const TXmlNode& node) {
  return typeid(node) == typeid(T);
}

// Looks the tree through first and changes nothing until it knows the whole tree reads back as this
// predicts; then makes the changes it found.
class TReadBack {
public:
  bool Check(TXmlNode& document) {
    const TXmlNodeList* kids = document.ChildList();
    if (!kids) return false;
    TXmlTagNode* root = nullptr;
    for (int i = 0; i < kids->Count(); ++i) {
      TXmlNode* own = kids->At(i)->OwnNode();
      // The reader stops after the root: nothing follows it.
      if (!own || root) return false;
      if (Is<TXmlTagNode>(*own)) {
        if (own->IsImplicit()) return false;
        root = static_cast<TXmlTagNode*>(own);
      } else if (Is<TXmlDeclaration>(*own)) {
        if (i != 0 || !DeclarationAsRead(*own)) return false;
      } else if (!CommentOrInstruction(*own)) {
        return false;
      }
    }
    // An indented text of a root without elements could be a single line, whose breaks the reader keeps
    // in another style.
    return root && Walk(*root);
  }

  void Apply() {
    // From the last: the earlier places in the same list stay where they were.
    for (auto it = FImplicit.rbegin(); it != FImplicit.rend(); ++it) it->first->ChildNodes().Delete(it->second);
    for (TXmlTagNode* element : FValues) {
      std::string_view value;
      bool cdata = false;
      element->TextRef(value, cdata);
      const std::string settled = WithCrLf(value);
      element->TextNode()->SetValue(settled);
    }
    for (TXmlNode* node : FTexts) {
      if (auto* comment = dynamic_cast<TXmlComment*>(node))
        comment->SetComment(WithCrLf(comment->Comment()));
      else if (auto* instruction = dynamic_cast<TXmlProcessingInstruction*>(node))
        instruction->SetProcessingInstruction(WithCrLf(instruction->ProcessingInstruction()));
    }
  }

private:
  struct Frame {
    TXmlTagNode* element;
    int next;
    size_t scope;  // FScope's size before the element's declarations
  };

  // "version", then "encoding" and "standalone" ("yes" or "no") when present: what the reader makes.
  static bool DeclarationAsRead(const TXmlNode& declaration) {
    const TXmlAttributeList* attributes = declaration.AttributeList();
    if (!attributes) return false;
    static const char* const kNames[] = {"version", "encoding", "standalone"};
    size_t expected = 0;
    for (const auto& attribute : *attributes) {
      const std::string name = attribute->Name();
      while (expected < 3 && name != kNames[expected]) ++expected;
      if (expected == 3) return false;
      if (expected == 2 && attribute->Value() != "yes" && attribute->Value() != "no") return false;
      ++expected;
    }
    return attributes->Count() > 0 && attributes->Get(0)->Name() == "version";
  }

  bool CommentOrInstruction(TXmlNode& node) {
    if (auto* comment = dynamic_cast<TXmlComment*>(&node); comment && Is<TXmlComment>(node)) {
      if (HasBreakOtherThanCrLf(comment->Comment())) FTexts.push_back(&node);
      return true;
    }
    if (auto* pi = dynamic_cast<TXmlProcessingInstruction*>(&node); pi && Is<TXmlProcessingInstruction>(node)) {
      if (HasBreakOtherThanCrLf(pi->ProcessingInstruction())) FTexts.push_back(&node);
      return true;
    }
    return false;
  }

  bool Bound(std::string_view prefix) const {
    if (prefix.empty() || prefix == "xml") return true;
    for (auto it = FScope.rbegin(); it != FScope.rend(); ++it)
      if (*it == prefix) return true;
    return false;
  }

  // The element's declarations into scope, then its own prefix and its attributes' checked.
  bool Attributes(const TXmlTagNode& element) {
    if (const TXmlAttributeList* attributes = element.AttributeList()) {
      std::vector<std::string> names;
      names.reserve(static_cast<size_t>(attributes->Count()));
      for (const auto& attribute : *attributes) {
        std::string name = attribute->Name();
        for (const auto& seen : names)
          if (seen == name) return false;
        const std::string value = attribute->Value();
        if (value.find('\r') != std::string::npos) return false;
        if (name.compare(0, 6, "xmlns:") == 0) {
          const std::string prefix = name.substr(6);
          if (value.empty() || prefix == "xml" || prefix == "xmlns") return false;
          FScope.push_back(prefix);
        }
        names.push_back(std::move(name));
      }
      for (const auto& name : names)
        if (name != "xmlns" && PrefixOf(name) != "xmlns" && !Bound(PrefixOf(name))) return false;
    }
    const std::string_view prefix = PrefixOf(element.NameRef());
    return prefix != "xmlns" && Bound(prefix);
  }

  // Looks at one element and its child list; its element children are walked by the caller.
  bool Enter(TXmlTagNode& element) {
    if (!Attributes(element)) return false;
    bool elements = false;
    bool others = false;
    if (const TXmlNodeList* kids = element.ChildList()) {
      for (int i = 0; i < kids->Count(); ++i) {
        TXmlNode* own = kids->At(i)->OwnNode();
        if (!own) return false;
        if (Is<TXmlTagNode>(*own)) {
          if (own->IsImplicit())
            FImplicit.emplace_back(&element, i);
          else
            elements = true;
        } else if (CommentOrInstruction(*own)) {
          others = true;
        } else {
          return false;  // a CDATA section or a text piece
        }
      }
    }
    std::string_view value;
    bool cdata = false;
    if (element.TextRef(value, cdata)) {
      if (elements || others) return false;
      if (HasBreakOtherThanCrLf(value)) FValues.push_back(&element);
    } else if (element.TextNode()) {
      return false;  // a text node of another implementation
    }
    FHasElements = elements;
    return true;
  }

  bool Walk(TXmlTagNode& root) {
    std::vector<Frame> stack;
    const size_t scope = FScope.size();
    if (!Enter(root) || !FHasElements) return false;
    stack.push_back({&root, 0, scope});
    while (!stack.empty()) {
      Frame& top = stack.back();
      const TXmlNodeList* kids = top.element->ChildList();
      TXmlTagNode* child = nullptr;
      while (kids && top.next < kids->Count()) {
        TXmlNode* own = kids->At(top.next++)->OwnNode();
        if (Is<TXmlTagNode>(*own) && !own->IsImplicit()) {
          child = static_cast<TXmlTagNode*>(own);
          break;
        }
      }
      if (!child) {
        FScope.resize(top.scope);
        stack.pop_back();
        continue;
      }
      const size_t mark = FScope.size();
      if (!Enter(*child)) return false;
      stack.push_back({child, 0, mark});
    }
    return true;
  }

  std::vector<std::string> FScope;  // prefixes declared by the open elements, innermost last
  bool FHasElements = false;        // of the element Enter looked at last
  std::vector<std::pair<TXmlNode*, int>> FImplicit;
  std::vector<TXmlTagNode*> FValues;
  std::vector<TXmlNode*> FTexts;
};

}  // namespace

bool ReadBackInPlace(IXmlDocumentNode& ADocument) {
  TXmlNode* document = ADocument.OwnNode();
  if (!document) return false;
  TReadBack readBack;
  if (!readBack.Check(*document)) return false;
  readBack.Apply();
  return true;
}

}  // namespace vexo::xml
