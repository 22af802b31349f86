// One XML text together with the results of checking it: well-formedness, and validity against a
// schema collection. Problems of the text become findings; only asking for the parsed document or
// the node tree of a text with findings raises.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "xml/message.h"

struct _xmlDoc;
typedef struct _xmlDoc xmlDoc;

namespace vexo::xml {

class IXmlDocumentNode;
class TXmlSchemaCollection;

class IXml {
public:
  virtual ~IXml() = default;

  // The text given at creation (empty once released, see TXml::ReleaseTextOnceRead).
  virtual const std::string& Xml() const = 0;
  // The own node tree, read once on first request. Raises EEmptyXml or EInvalidXml when the text
  // has findings; an EBindingException of the reader propagates and a later call reads again.
  virtual std::shared_ptr<IXmlDocumentNode> DocumentNode() = 0;
  // The parsed document (libxml2), for path look-ups: parsed on request and kept only while a
  // caller holds it, so the checks never keep one. Raises EEmptyXml or EInvalidXml when the text
  // has findings.
  virtual std::shared_ptr<xmlDoc> XmlDocument() = 0;
  // Runs the well-formedness check, once in the object's life.
  virtual void Validate() = 0;
  // The same, then the schema check of a well-formed text, once in the object's life: a schema
  // collection given after an earlier check without one still gets its check.
  virtual void Validate(const std::shared_ptr<TXmlSchemaCollection>& Schema) = 0;
  // The findings, in the order the checks added them; the same list on every call.
  virtual const TXmlMessages& XmlErrors() = 0;
};

class TXml : public IXml {
public:
  explicit TXml(std::string xml);
  // A text its owner keeps reading too: shared, not copied; letting it go lets go of this object's share.
  explicit TXml(std::shared_ptr<const std::string> xml);
  static std::shared_ptr<TXml> Create(std::string xml);
  static std::shared_ptr<TXml> Create(std::shared_ptr<const std::string> xml);
  // A document held as its tree alone: one the program's reader made and its own edits changed, which
  // its writer writes well formed. The checks find nothing; Xml() is empty, as for a released text, and
  // XmlDocument parses the tree written.
  static std::shared_ptr<TXml> CreateOfTree(std::shared_ptr<IXmlDocumentNode> ATree);

  const std::string& Xml() const override { return Text(); }
  std::shared_ptr<IXmlDocumentNode> DocumentNode() override;
  std::shared_ptr<xmlDoc> XmlDocument() override;
  void Validate() override;
  void Validate(const std::shared_ptr<TXmlSchemaCollection>& Schema) override;
  const TXmlMessages& XmlErrors() override;
  // Validate, reading the node tree of the text on another thread while libxml2 checks it: for a
  // caller that goes on to DocumentNode, which then hands out that tree when the text is well formed
  // (a large file is read and checked in about the time of the slower of the two).
  void ValidateReadingTree();

  // For a caller that goes on to check the text against a schema (TXmlSchemaCollection::Validate
  // reads the whole text and refuses one that is not well formed): reads the node tree and leaves
  // libxml2's verdict on well-formedness pending, so that a large file is parsed by libxml2 once, not
  // twice. A text that the schema stream does not judge exactly as the check does (empty or oversized,
  // a document type, entity declarations, a NUL character, an xml:id attribute, a start tag crowded
  // with attributes) or that the tree reader refuses is checked at once, as ValidateReadingTree does.
  void ValidateDeferringWellFormedness();
  // While the verdict is pending, XmlErrors holds no finding although the text may hold one.
  bool WellFormednessPending() const { return FWellFormednessPending.load(std::memory_order_acquire); }
  // The schema stream read the whole text as well formed: nothing is left pending. Safe from any thread.
  void NoteWellFormedByStream();
  // For the owner of a run that reads the text only through the checks (the controller): once the
  // node tree is read and the schema stream has read the whole text as well formed, the text is let
  // go, the largest single block of a large file's run. Xml() is empty from then on, and XmlDocument
  // parses the tree written back (the same elements, values and attributes). Call it before the checks.
  void ReleaseTextOnceRead() { FReleaseText = true; }
  bool TextReleased() const { return FTextReleased.load(std::memory_order_acquire); }
  // For an owner that goes on with the node tree alone: once the tree is read from a text without
  // findings, the text is let go at once, as ReleaseTextOnceRead lets it go after the schema stream.
  // Nothing happens before that.
  void ReleaseTextOfTree();
  // Settles a pending verdict with libxml2's own check: its finding, when it has one, goes into
  // XmlErrors (the same one ValidateReadingTree gives) and the tree is dropped.
  void SettleWellFormedness();

private:
  void CheckWellFormed(bool AReadTree);
  void CheckSchema(const TXmlSchemaCollection& schema);
  void CheckAccess() const;
  const std::string& Text() const;

  // Null once released.
  std::shared_ptr<const std::string> FText;
  std::shared_ptr<IXmlDocumentNode> FDocumentNode;
  std::weak_ptr<xmlDoc> FXmlDocument;
  TXmlMessages FXmlErrors;
  bool FValidated = false;
  bool FSchemaValidated = false;
  std::atomic<bool> FWellFormednessPending{false};
  bool FReleaseText = false;
  // The tree was read before the checks, from a text the schema stream judges exactly.
  bool FTreeBeforeStream = false;
  std::atomic<bool> FTextReleased{false};
};

}  // namespace vexo::xml
