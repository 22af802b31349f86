/*
 * Holds the helpers that every claim-form rule shares: reading an element's number or text without
 * creating the element, rounding to cents, filling finding templates, comparing versions, and
 * reporting findings with an optional fix attached. The overload of Report that takes a constant
 * text keeps the shared text it reported last. A run of findings with the same reason therefore
 * reuses one shared text instead of asking the table of shared texts again for each finding.
 */
#include "tiss/validation/regra.h"

#include <cmath>

#include "tiss/core/numbers.h"
#include "xml/mathutils.h"
#include "xml/node.h"

namespace vexo::tiss::validation {

double Amount(const xml::Node<xml::TDoubleKind>& AHandle) {
  // The reader already refuses "nan", "inf" and hex; the check keeps a non-finite value from ever
  // reaching a comparison should that change.
  const double value = AHandle.ValueOrDefault();
  // A non-finite value becomes 0, so a NaN can never make every comparison against the amount
  // false.
  return std::isfinite(value) ? value : 0.0;
}

std::string TextOf(const xml::Node<xml::TDoubleKind>& AHandle) {
  // An absent element gives an empty text, and the handle is never asked for its node.
  if (!AHandle.HasNode()) return {};
  std::shared_ptr<xml::IXmlNode> node = AHandle.GetNode();
  return node ? node->Text() : std::string();
}

double Rounded(double AValue) { return xml::TMathUtils::RoundToCents(AValue); }

std::string FormatReason(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs) {
  std::string out;
  out.reserve(ATemplate.size() + 32);
  const std::string_view* arg = AArgs.begin();
  // Each placeholder takes the shown form of the next argument, in order. For example, with the
  // template "valor %s de %d" and the arguments {"10", "3"}, "10" fills the first placeholder and
  // "3" fills the second. A placeholder found after the arguments run out is copied as written,
  // and so is a '%' followed by any other character.
  for (size_t i = 0; i < ATemplate.size(); ++i) {
    if (ATemplate[i] == '%' && i + 1 < ATemplate.size() && (ATemplate[i + 1] == 's' || ATemplate[i + 1] == 'd') &&
        arg != AArgs.end()) {
      xml::AppendShownValue(out, *arg++);
      // This skips the placeholder's letter, which the argument has already replaced.
      ++i;
      continue;
    }
    out.push_back(ATemplate[i]);
  }
  return out;
}

bool TGuiaRegraValidation::VersionAtLeast(std::string_view ABound) const {
  return IsVersionAtLeast(GetVersaoTiss(), ABound);
}

void TGuiaRegraValidation::Report(xml::TMessageType AType, const xml::TSharedText& NumeroGuia, std::string Reason,
                                  const TFindingPlace& APlace, std::shared_ptr<xml::ISolver> AFix) {
  auto message = TLoteGuiasValidationMessage::Create(this, AType, NumeroGuia, std::move(Reason), "", APlace.Line,
                                                     APlace.LinePos, APlace.FilePos);
  message->SetSrcNode(APlace.Node);
  if (AFix) message->Solvers().push_back(std::move(AFix));
  AddValidationMessage(std::move(message));
}

void TGuiaRegraValidation::Report(xml::TMessageType AType, const xml::TSharedText& NumeroGuia, const char* AConstantReason,
                                  const TFindingPlace& APlace, std::shared_ptr<xml::ISolver> AFix) {
  auto message = TLoteGuiasValidationMessage::Create(this, AType, NumeroGuia, std::string(), std::string(),
                                                     APlace.Line, APlace.LinePos, APlace.FilePos);
  // Pointer equality alone does not decide reuse. The cached shared text is rebuilt when the
  // pointer differs, or when its content no longer matches the text now found at that pointer.
  if (AConstantReason != FLastConstant || !FLastShared || *FLastShared != AConstantReason) {
    FLastShared = xml::SharedText(AConstantReason);
    FLastConstant = AConstantReason;
  }
  message->ShareReason(FLastShared);
  message->SetSrcNode(APlace.Node);
  if (AFix) message->Solvers().push_back(std::move(AFix));
  AddValidationMessage(std::move(message));
}

std::shared_ptr<xml::ISolver> TGuiaRegraValidation::MoneyFix(const xml::Node<xml::TDoubleKind>& AHandle,
                                                             double AAmount) {
  return xml::TUpdateNodeValueSolver::Create(AHandle.GetNode(), MoneyText(AAmount));
}

}  // namespace vexo::tiss::validation
