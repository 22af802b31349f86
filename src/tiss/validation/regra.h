// What the claim-form rules share: a rule is a guide node without children, so a guide kind it does
// not check leaves it untouched; its findings are guide findings placed on the element they are about;
// its fixes write money texts; and it reads the guide without ever creating an element.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tiss/validation/guia.h"
#include "xml/binding.h"
#include "xml/solver.h"

namespace vexo::tiss::validation {

// True when the binding exists in the file. Everything below a binding is read only after this:
// asking an absent binding for a child creates the absent element.
inline bool Present(const std::shared_ptr<xml::IXmlBinding>& ABinding) { return ABinding && ABinding->HasNode(); }

// The element's number, 0 when it is absent or its text is not a plain decimal number.
double Amount(const xml::Node<xml::TDoubleKind>& AHandle);
// The element's text exactly as written; empty when it is absent.
std::string TextOf(const xml::Node<xml::TDoubleKind>& AHandle);
// Two decimals, halves away from zero, as every rule rounds amounts.
double Rounded(double AValue);

// A finding text with each "%s" or "%d" replaced by the next argument, in order, as findings show
// values (ShownValue). The template is one of the program's own texts; file content only ever fills the
// placeholders.
std::string FormatReason(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs);

class TGuiaRegraValidation : public TGuiaTissValidation {
public:
  using TGuiaTissValidation::TGuiaTissValidation;

  // A rule has no children: the kinds a family checks are overridden there, the others stay no-ops.
  using TGuiaTissValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaOdonto>& Guia) override {}

protected:
  // True when the file's version text is not below ABound (compared as texts).
  bool VersionAtLeast(std::string_view ABound) const;

  // Reports a guide finding; AFix, when given, is attached before the finding is reported.
  void Report(xml::TMessageType AType, const xml::TSharedText& NumeroGuia, std::string Reason,
              const TFindingPlace& APlace = {}, std::shared_ptr<xml::ISolver> AFix = nullptr);
  // The same with one of the program's constant texts, shared by the findings that report it.
  void Report(xml::TMessageType AType, const xml::TSharedText& NumeroGuia, const char* AConstantReason,
              const TFindingPlace& APlace = {}, std::shared_ptr<xml::ISolver> AFix = nullptr);
  void Success(const xml::TSharedText& NumeroGuia, std::string Reason, const TFindingPlace& APlace = {},
               std::shared_ptr<xml::ISolver> AFix = nullptr) {
    Report(xml::mtSuccess, NumeroGuia, std::move(Reason), APlace, std::move(AFix));
  }
  void Success(const xml::TSharedText& NumeroGuia, const char* AConstantReason, const TFindingPlace& APlace = {},
               std::shared_ptr<xml::ISolver> AFix = nullptr) {
    Report(xml::mtSuccess, NumeroGuia, AConstantReason, APlace, std::move(AFix));
  }
  void Error(const xml::TSharedText& NumeroGuia, std::string Reason, const TFindingPlace& APlace,
             std::shared_ptr<xml::ISolver> AFix = nullptr) {
    Report(xml::mtError, NumeroGuia, std::move(Reason), APlace, std::move(AFix));
  }

  // The fix that writes the money text of AAmount into the element (which must exist).
  static std::shared_ptr<xml::ISolver> MoneyFix(const xml::Node<xml::TDoubleKind>& AHandle, double AAmount);

private:
  // The shared text of the constant reason reported last: a rule reports one text per item in a row,
  // and the table of shared texts takes a lock and a look-up per ask.
  const char* FLastConstant = nullptr;
  xml::TSharedText FLastShared;
};

}  // namespace vexo::tiss::validation
