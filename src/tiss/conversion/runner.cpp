#include "tiss/conversion/runner.h"

#include <algorithm>

#include "tiss/binding/factory.h"
#include "tiss/conversion/edits.h"
#include "tiss/conversion/versionconverters.h"
#include "tiss/core/interfaces.h"
#include "tiss/core/numbers.h"
#include "tiss/validation/hash.h"
#include "xml/builder.h"
#include "xml/xml.h"

namespace vexo::tiss::conversion {

namespace {

// The values the fill questions asked for, filled in after each step of the chain: the regime at
// the step into 4.00.00, the character at the step into 4.03.00; fields that already hold a value
// stay as they are.
struct TFillValues {
  bool PreencherRegimeAtendimento = false;
  std::string RegimeAtendimento;
  bool PreencherCaraterAtendimento = false;
  std::string CaraterAtendimento;

  void operator()(const std::string& Version, const std::shared_ptr<IArquivoTiss>& ArquivoTiss) const {
    const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(ArquivoTiss);
    if (!mensagem) return;
    const std::vector<std::shared_ptr<IGuiaTiss>> guias = GuiasDoLote(*mensagem);
    if (guias.empty()) return;
    const TEnumTipoGuia tipo = guias.front()->TipoGuia();
    if (PreencherRegimeAtendimento && Version == "4.00.00") {
      for (const auto& guia : guias) {
        if (tipo == tgConsulta) {
          if (const auto consulta = std::dynamic_pointer_cast<IGuiaConsulta>(guia))
            FillEmpty(consulta->DadosAtendimento()->RegimeAtendimento(), RegimeAtendimento);
        } else if (tipo == tgSPSADT) {
          if (const auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guia))
            FillEmpty(sadt->DadosAtendimento()->RegimeAtendimento(), RegimeAtendimento);
        }
      }
    }
    if (PreencherCaraterAtendimento && Version == "4.03.00" && tipo == tgHonorarios) {
      for (const auto& guia : guias)
        if (const auto honorarios = std::dynamic_pointer_cast<IGuiaHonorarios>(guia))
          FillEmpty(honorarios->DadosInternacao()->CaraterAtendimento(), CaraterAtendimento);
    }
  }

  static void FillEmpty(const xml::Node<std::string>& AField, const std::string& AValue) {
    if (AField.ValueOrDefault().empty()) AField.SetValue(AValue);
  }
};

// The kind of the batch's forms (that of its first); none for a file without forms.
std::optional<TEnumTipoGuia> TipoDoLote(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(ArquivoTiss);
  if (!mensagem) return std::nullopt;
  const std::vector<std::shared_ptr<IGuiaTiss>> guias = GuiasDoLote(*mensagem);
  if (guias.empty()) return std::nullopt;
  return guias.front()->TipoGuia();
}

// Whether a conversion from AFrom to ATarget enters ABound (versions compare as texts).
bool Enters(const std::string& AFrom, const std::string& ATarget, const char* ABound) {
  return CompareVersion(AFrom, ABound) < 0 && CompareVersion(ATarget, ABound) >= 0;
}

TConversionResult& WithMessage(TConversionResult& AResult, TConversionStatus AStatus, TConversionMessageKind AKind,
                               std::string AMessage) {
  static const char* const kCaptions[] = {"", "Informação", "Atenção", "Erro"};
  AResult.Status = AStatus;
  AResult.MessageKind = AKind;
  AResult.Caption = kCaptions[static_cast<int>(AKind)];
  AResult.Message = std::move(AMessage);
  return AResult;
}

}  // namespace

std::vector<std::string> TargetVersions(const std::vector<std::string>& NextVersions,
                                        const std::vector<std::string>& PreviousVersions) {
  std::vector<std::string> versions(NextVersions.rbegin(), NextVersions.rend());
  versions.insert(versions.end(), PreviousVersions.begin(), PreviousVersions.end());
  return versions;
}

std::string NaoHaConversoesText(const std::string& Versao) {
  return "Não há conversões disponíveis na versão " + Versao + " para esse tipo de transação.";
}

TConversionResult TConversionRunner::Run(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, const std::string& Texto,
                                         const std::function<void()>& OnConverting) {
  // A document of its own, read from the text: the chain converts the document it is given. The text
  // ArquivoTiss was bound from passed the checks then, so only its tree is read.
  return Run(ArquivoTiss,
             [&Texto] {
               return TArquivoTissFactory().GetNewArquivoTiss(
                   xml::TXml::CreateOfTree(xml::TXmlMappingBuilder().GetXml(Texto)));
             },
             OnConverting);
}

TConversionResult TConversionRunner::RunHandedOver(std::shared_ptr<IArquivoTiss> ArquivoTiss,
                                                   const std::function<void()>& OnConverting) {
  return Run(ArquivoTiss,
             [&ArquivoTiss] {
               // Nothing reads the text again: only the tree goes on.
               if (const auto own = std::dynamic_pointer_cast<xml::TXml>(ArquivoTiss->Xml())) own->ReleaseTextOfTree();
               return ArquivoTiss;
             },
             OnConverting);
}

TConversionResult TConversionRunner::Run(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, const TSource& ASource,
                                         const std::function<void()>& OnConverting) {
  TConversionResult result;
  if (!ArquivoTiss)
    return WithMessage(result, TConversionStatus::NoBoundFile, TConversionMessageKind::Warning, kSemArquivoTiss);
  result.TipoTransacao = ArquivoTiss->TipoTransacao();
  result.FromVersion = ArquivoTiss->Versao();

  TVersionConverter converter;
  const std::vector<std::string> next = converter.NextVersions(result.FromVersion, result.TipoTransacao);
  const std::vector<std::string> previous = converter.PreviousVersions(result.FromVersion, result.TipoTransacao);
  if (next.empty() && previous.empty())
    return WithMessage(result, TConversionStatus::NotAvailable, TConversionMessageKind::Information,
                       NaoHaConversoesText(result.FromVersion));

  const std::optional<std::string> target =
      FQuestions.SelectTargetVersion(result.FromVersion, TargetVersions(next, previous));
  if (!target) return result;
  result.TargetVersion = *target;

  // A batch without forms has no kind to ask about: no question then, and nothing to fill.
  const std::optional<TEnumTipoGuia> tipo =
      result.TipoTransacao == tmEnvioLoteGuias ? TipoDoLote(ArquivoTiss) : std::nullopt;
  TFillValues fill;
  if (tipo && (*tipo == tgConsulta || *tipo == tgSPSADT) && Enters(result.FromVersion, result.TargetVersion, "4.00.00")) {
    const std::optional<TFillAnswer> answer = FQuestions.RegimeAtendimento();
    const int items = static_cast<int>(kRegimeAtendimentoItens.size());
    if (!answer || (answer->PreencherAutomaticamente && (answer->ItemIndex < 0 || answer->ItemIndex >= items)))
      return WithMessage(result, TConversionStatus::NotDone, TConversionMessageKind::Error, kConversaoNaoRealizada);
    fill.PreencherRegimeAtendimento = answer->PreencherAutomaticamente;
    if (fill.PreencherRegimeAtendimento) fill.RegimeAtendimento = "0" + std::to_string(answer->ItemIndex + 1);
  }
  if (tipo && *tipo == tgHonorarios && Enters(result.FromVersion, result.TargetVersion, "4.03.00")) {
    const std::optional<TFillAnswer> answer = FQuestions.CaraterAtendimento();
    const int items = static_cast<int>(kCaraterAtendimentoItens.size());
    if (!answer || (answer->PreencherAutomaticamente && (answer->ItemIndex < 0 || answer->ItemIndex >= items)))
      return WithMessage(result, TConversionStatus::NotDone, TConversionMessageKind::Error, kConversaoNaoRealizada);
    fill.PreencherCaraterAtendimento = answer->PreencherAutomaticamente;
    if (fill.PreencherCaraterAtendimento) fill.CaraterAtendimento = std::to_string(answer->ItemIndex + 1);
  }
  if (fill.PreencherRegimeAtendimento || fill.PreencherCaraterAtendimento) converter.SetOnConverter(fill);
  if (OnConverting) OnConverting();

  try {
    const std::shared_ptr<IArquivoTiss> source = ASource();
    const bool up = std::find(next.begin(), next.end(), result.TargetVersion) != next.end();
    const std::shared_ptr<IArquivoTiss> converted = up ? converter.ConvertUpInPlace(source, result.TargetVersion)
                                                       : converter.ConvertDownInPlace(source, result.TargetVersion);
    // The content changed, so its old hash no longer holds: the converted file carries a new one. The
    // document is bound anew as its text would be, and written once, here.
    result.Xml = validation::THashSolver_ISO88591::Create(BoundAnew(converted))->SolvedXml();
  } catch (const Exception& e) {
    return WithMessage(result, TConversionStatus::Failed, TConversionMessageKind::Error, e.Message());
  }
  result.Status = TConversionStatus::Converted;
  return result;
}

}  // namespace vexo::tiss::conversion
