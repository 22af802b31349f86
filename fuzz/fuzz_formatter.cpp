// The formatter re-indents any text the reader takes, and refuses the others with EBindingException
// (or EXmlWriterError for content it cannot write); its own output indents again and, without
// comments, instructions or CDATA sections, is a fixed point. (The indentation that follows such a
// construct inside an element is kept as text by design, so it grows with each pass.)
#include "fuzz_common.h"
#include "xml/exceptions.h"
#include "xml/formatter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexo::xml;
  if (size == 0) return 0;
  // The first byte picks the encoding forced into the declaration, as the editor's commands do.
  static const char* const kEncodings[] = {"", "ISO-8859-1", "UTF-8", "windows-1252"};
  const std::string encoding = kEncodings[data[0] % 4];
  const std::string text = fuzz::TextOf(data + 1, size - 1);
  std::string once;
  try {
    once = TXmlFormatter().Indent(text, encoding);
  } catch (const EBindingException&) {
    return 0;
  } catch (const EXmlWriterError&) {
    return 0;
  }
  const bool fixedPoint = once.find("<!--") == std::string::npos && once.find("<![CDATA[") == std::string::npos &&
                          once.find("<?", 1) == std::string::npos;
  std::string twice;
  try {
    twice = TXmlFormatter().Indent(once, encoding);
  } catch (const std::exception& e) {
    fuzz::Broken("indented text indents again", std::string(e.what()) + "\n" + once);
  }
  if (fixedPoint && twice != once) fuzz::Broken("indenting indented text changes nothing", once + "\n----\n" + twice);
  return 0;
}
