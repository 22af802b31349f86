// The file factory: the one registry of the supported versions, and the way from a parsed document to
// the bound file of its kind and version.
//
// Each user makes a factory for the task at hand and drops it; the roots it lists are constants.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tiss/binding/unit.h"
#include "tiss/core/base.h"

namespace vexo::xml {
class IXml;
}

namespace vexo::tiss {

class TArquivoTissFactory {
public:
  // Lists the roots of every unit, in the order of the version table.
  TArquivoTissFactory();

  // The first root whose version text equals Versao exactly (no trimming, case-sensitive); null.
  const TArquivoTissClass* GetArquivoTissClass(const std::string& Versao) const;

  // The bound file of Xml's kind and version. Raises, in this order of checks: EInvalidTissFile for a
  // root element that names no kind of TISS file, ETissVersionNotFound for a file without version
  // text, ETissVersionNotSupported for a version no root has, and (from the root's New)
  // ETissMessageNotImplemented for a kind the version does not bind. EEmptyXml or EInvalidXml for a
  // text that is not well formed.
  std::shared_ptr<IArquivoTiss> GetNewArquivoTiss(const std::shared_ptr<xml::IXml>& Xml) const;

  // The registered roots, in the factory's order.
  const std::vector<const TArquivoTissClass*>& ArquivoTissClasses() const { return FArquivoTissClasses; }

  // Every version unit, in the factory's order.
  static std::span<const TBindingUnit* const> Units();
  // The class name of a registered root ("TArquivoTissV3_00_00"); empty for another.
  static std::string ClassName(const TArquivoTissClass& ARoot);

private:
  std::vector<const TArquivoTissClass*> FArquivoTissClasses;
};

}  // namespace vexo::tiss
