// The checks of TXml: the well-formedness check gives at most one finding; a text without findings
// hands out its document and its tree, a text with findings raises EEmptyXml or EInvalidXml for both;
// the schema check of the 4.01.00 schema runs on anything well formed, and its stream reads to the end
// exactly the texts the check finds well formed.
#include "fuzz_common.h"
#include "xml/exceptions.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace {

using namespace vexo::xml;

std::shared_ptr<TXmlSchemaCollection> Schema401() {
  static const auto schema = [] {
    auto s = TXmlSchemaCollection::Create();
    s->Add(std::string(QUELVAR_SCHEMA_DIR) + "/tissV4_01_00.xsd");
    return s;
  }();
  return schema;
}

void CheckFinding(const IXmlMessage& f) {
  if (f.Reason().empty()) fuzz::Broken("a finding has a reason", f.SrcText());
  if (f.Line() < 0 || f.LinePos() < 0 || f.FilePos() < 0) fuzz::Broken("positions are never negative", f.Reason());
  if (f.MsgType() != mtError) fuzz::Broken("text findings are errors", f.Reason());
  (void)f.Msg();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Schema401();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::TextOf(data, size);

  auto xml = TXml::Create(text);
  const TXmlMessages& errors = xml->XmlErrors();
  if (errors.size() > 1) fuzz::Broken("the well-formedness check stops at its first error", text);
  for (const auto& f : errors) CheckFinding(*f);
  if (errors.empty()) {
    try {
      if (!xml->XmlDocument()) fuzz::Broken("a well-formed text has its document", text);
      if (!xml->DocumentNode()) fuzz::Broken("a well-formed text has its tree", text);
    } catch (const std::exception& e) {
      fuzz::Broken("a well-formed text gives its document and its tree", e.what());
    }
  } else {
    try {
      xml->DocumentNode();
      fuzz::Broken("a text with findings gives no tree", text);
    } catch (const EEmptyXml&) {
    } catch (const EInvalidXml&) {
    }
  }

  // A check left to the schema stream: the stream reads to the end exactly the texts the check finds
  // well formed, and settling gives the check's own finding.
  auto deferred = TXml::Create(text);
  deferred->ValidateDeferringWellFormedness();
  if (deferred->WellFormednessPending()) {
    bool wholeTextRead = false;
    try {
      Schema401()->Validate(text, &wholeTextRead);
    } catch (const EInvalidXml&) {
    }
    if (wholeTextRead != errors.empty()) fuzz::Broken("the schema stream reads to the end only well-formed texts", text);
    if (wholeTextRead) deferred->NoteWellFormedByStream();
  }
  deferred->SettleWellFormedness();
  if (deferred->XmlErrors().size() != errors.size() ||
      (!errors.empty() && deferred->XmlErrors()[0]->Msg() != errors[0]->Msg()))
    fuzz::Broken("a deferred check gives the check's own finding", text);

  auto checked = TXml::Create(text);
  checked->Validate(Schema401());
  for (const auto& f : checked->XmlErrors()) CheckFinding(*f);
  if (checked->XmlErrors().empty() != errors.empty() && !errors.empty())
    fuzz::Broken("the schema check never clears a text that is not well formed", text);
  return 0;
}
