// tissprobe convert FILE VERSION [--regime CODE] [--carater CODE]: the file converted to VERSION as the
// editor's command converts it, the target chosen being VERSION and the fill questions answered with
// the codes given ("01" to "05", "1" or "2"); a question whose option is not given is answered "do not
// fill". Prints the converted text, hash recomputed, through the code page as the program saves it.
// Exit 1 with the reason on stderr when the conversion is not supported or no version is reachable;
// 2 on a usage or input error (also for a file the factory does not bind; for a text that is not well
// formed, with the reader's reason, line and column).
#include <iostream>

#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/conversion/runner.h"
#include "xml/exceptions.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss;
using namespace vexo::tiss::conversion;

template <size_t N>
std::optional<TFillAnswer> AnswerOf(const std::optional<std::string>& code, const std::array<std::string, N>& items) {
  if (!code) return TFillAnswer{};
  for (size_t i = 0; i < N; ++i)
    if (items[i].substr(0, items[i].find(' ')) == *code) return TFillAnswer{true, static_cast<int>(i)};
  return std::nullopt;
}

class ProbeQuestions : public IConversionQuestions {
public:
  ProbeQuestions(std::string target, std::optional<TFillAnswer> regime, std::optional<TFillAnswer> carater)
      : target_(std::move(target)), regime_(regime), carater_(carater) {}
  std::optional<std::string> SelectTargetVersion(const std::string&, const std::vector<std::string>&) override {
    return target_;
  }
  std::optional<TFillAnswer> RegimeAtendimento() override { return regime_; }
  std::optional<TFillAnswer> CaraterAtendimento() override { return carater_; }

private:
  std::string target_;
  std::optional<TFillAnswer> regime_, carater_;
};

std::optional<std::string> Option(const ParsedArgs& parsed, const std::string& name) {
  if (!parsed.Has(name)) return std::nullopt;
  return parsed.Get(name);
}

int RunConvert(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--regime", "--carater"}, {});
  if (parsed.positional.size() != 2) throw UsageError("usage: convert FILE VERSION [--regime CODE] [--carater CODE]");
  const std::optional<TFillAnswer> regime = AnswerOf(Option(parsed, "--regime"), kRegimeAtendimentoItens);
  if (!regime) throw UsageError("--regime takes one of 01, 02, 03, 04, 05");
  const std::optional<TFillAnswer> carater = AnswerOf(Option(parsed, "--carater"), kCaraterAtendimentoItens);
  if (!carater) throw UsageError("--carater takes 1 or 2");

  // Bound for the conversion alone: the runner converts this file's document, without reading the text again.
  std::shared_ptr<IArquivoTiss> arquivo;
  try {
    arquivo = TArquivoTissFactory().GetNewArquivoTiss(vexo::xml::TXml::Create(ReadInput(parsed.positional[0])));
  } catch (const vexo::xml::EInvalidXml& e) {
    throw UsageError(ExceptionText(e));
  }
  ProbeQuestions questions(parsed.positional[1], regime, carater);
  const TConversionResult result = TConversionRunner(questions).RunHandedOver(std::move(arquivo));
  if (result.Status != TConversionStatus::Converted) {
    std::cerr << result.Message << "\n";
    return 1;
  }
  WriteOutput(result.Xml);
  return 0;
}

Registration reg("convert", "convert FILE VERSION [--regime CODE] [--carater CODE]    a lote converted to VERSION",
                 RunConvert);

}  // namespace
}  // namespace tissprobe
