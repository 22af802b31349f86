// The "Converter Versão" command without its windows: which versions a file can reach, the questions
// the conversion needs answered, the chain of steps, and a hash computed for the converted content.
// The window side (the editor's command and its three dialogs) answers the questions through
// IConversionQuestions and acts on the result.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tiss/core/enums.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::tiss::conversion {

// The options of the two fill questions, in the order of their lists; an answer names one by its
// position. The code written is the position plus one: "01" to "05" for the regime, "1" or "2" for the
// character of attendance.
inline const std::array<std::string, 5> kRegimeAtendimentoItens = {
    "01 - Ambulatorial", "02 - Domiciliar", "03 - Internação", "04 - Pronto Socorro", "05 - Telessaúde"};
inline const std::array<std::string, 2> kCaraterAtendimentoItens = {"1 - Eletiva", "2 - Urgência/Emergência"};

// The answer to a fill question: leave the new fields empty (the default choice), or fill every empty
// one with the item of the list at ItemIndex (0-based).
struct TFillAnswer {
  bool PreencherAutomaticamente = false;
  int ItemIndex = -1;
};

// Asks the user. Each question may be cancelled (no answer).
class IConversionQuestions {
public:
  virtual ~IConversionQuestions() = default;
  // "Converter Versão": the version to convert the file of VersaoAtual to, among Versoes (newest
  // first; the first is preselected).
  virtual std::optional<std::string> SelectTargetVersion(const std::string& VersaoAtual,
                                                         const std::vector<std::string>& Versoes) = 0;
  // "Regime de Atendimento": asked when the conversion enters 4.00.00 with consultation or SP/SADT
  // forms. An answer that fills automatically names an item of kRegimeAtendimentoItens.
  virtual std::optional<TFillAnswer> RegimeAtendimento() = 0;
  // "Caráter de Atendimento": asked when the conversion enters 4.03.00 with fees forms; items of
  // kCaraterAtendimentoItens.
  virtual std::optional<TFillAnswer> CaraterAtendimento() = 0;
};

// The versions the file's list offers: the reachable versions up from the farthest to the nearest,
// then those down from the nearest to the farthest; so newest first.
std::vector<std::string> TargetVersions(const std::vector<std::string>& NextVersions,
                                        const std::vector<std::string>& PreviousVersions);

enum class TConversionStatus {
  Converted,     // Xml holds the converted text
  NoBoundFile,   // nothing to convert: the last validation bound no file
  NotAvailable,  // no version reachable from the file's
  Cancelled,     // the target choice was cancelled: nothing to tell the user
  NotDone,       // a fill question was cancelled
  Failed,        // a step, the binding or the hash fix raised; Message holds the reason
};

enum class TConversionMessageKind { None, Information, Warning, Error };

struct TConversionResult {
  TConversionStatus Status = TConversionStatus::Cancelled;
  // The converted text, hash recomputed (Converted only).
  std::string Xml;
  // What the usage log reports: the file's transaction and version before the conversion, and the
  // version chosen (empty until chosen).
  TEnumTipoTransacaoTiss TipoTransacao = tmDesconhecido;
  std::string FromVersion;
  std::string TargetVersion;
  // What to show the user, with the caption of its box ("Informação", "Atenção", "Erro"); None for
  // Converted and Cancelled.
  TConversionMessageKind MessageKind = TConversionMessageKind::None;
  std::string Caption;
  std::string Message;
};

// "Não há conversões disponíveis na versão 2.02.03 para esse tipo de transação."
std::string NaoHaConversoesText(const std::string& Versao);
inline constexpr const char* kConversaoNaoRealizada = "Conversão não realizada.";
// What a fill dialog says when OK is pressed with automatic filling chosen and no item.
inline constexpr const char* kInformeRegimeAtendimento = "Informe o valor do Regime de Atendimento";
inline constexpr const char* kInformeCaraterAtendimento = "Informe o valor do Caráter de Atendimento";
inline constexpr const char* kSemArquivoTiss =
    "Não foi possível converter o arquivo, pois a última validação não o reconheceu como um arquivo TISS. "
    "Corrija os erros apontados e valide o arquivo antes de convertê-lo.";

// One run of the command.
class TConversionRunner {
public:
  explicit TConversionRunner(IConversionQuestions& Questions) : FQuestions(Questions) {}

  // ArquivoTiss is the file the last validation bound (null when it bound none) and tells the version
  // and the transaction; Texto is the text to convert, which must be the text that file was bound from
  // (a caller whose text changed since validates it first), so it is known to be well formed and its
  // tree is read without checking it again. Changes neither. OnConverting, when given, is called once
  // the questions are answered, right before the conversion starts (the editor shows its busy row then).
  TConversionResult Run(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, const std::string& Texto,
                        const std::function<void()>& OnConverting = {});
  // The same for a caller that bound the text for this conversion alone and hands the file over (the
  // probe): the file's own document is converted rather than one read again from the text, and the
  // text is let go once the conversion starts. The caller reads the file no more.
  TConversionResult RunHandedOver(std::shared_ptr<IArquivoTiss> ArquivoTiss,
                                  const std::function<void()>& OnConverting = {});

private:
  // The document the conversion works on, asked for once the conversion starts.
  using TSource = std::function<std::shared_ptr<IArquivoTiss>()>;
  TConversionResult Run(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, const TSource& ASource,
                        const std::function<void()>& OnConverting);

  IConversionQuestions& FQuestions;
};

}  // namespace vexo::tiss::conversion
