// Check digits of the Brazilian documents that TISS files carry: CNPJ, CPF and the national health
// card (CNS). The callers pass the bare digits as the file has them; punctuation makes a number invalid.
#pragma once

#include <string>

namespace vexo::tiss::validation {

class TDocumentsValidation {
public:
  TDocumentsValidation() = delete;

  // Each returns false for any malformed text and never throws.
  static bool IsValidCnpj(const std::string& ACnpj);
  static bool IsValidCpf(const std::string& ACpf);
  static bool IsValidCNS(const std::string& ACns);
};

}  // namespace vexo::tiss::validation
