/*
 * Maps TISS version strings to their binding roots and builds the file object for a parsed
 * document. The constructor copies each unit's Root from the static version table, in table order;
 * lookups walk that list from the start, so if two roots reported the same version the earlier row
 * would win. GetNewArquivoTiss checks the document's kind, then reads its detected version, then
 * hands the XML to the matching root's New. Units and ClassName work on the static table itself
 * rather than on a factory's list.
 */
#include "tiss/binding/factory.h"

#include "tiss/binding/v1_00_00/v1_00_00.h"
#include "tiss/binding/v1_00_01/v1_00_01.h"
#include "tiss/binding/v1_01_00/v1_01_00.h"
#include "tiss/binding/v1_02_00/v1_02_00.h"
#include "tiss/binding/v1_03_00/v1_03_00.h"
#include "tiss/binding/v1_04_00/v1_04_00.h"
#include "tiss/binding/v1_04_01/v1_04_01.h"
#include "tiss/binding/v1_05_00/v1_05_00.h"
#include "tiss/binding/v1_06_00/v1_06_00.h"
#include "tiss/binding/v2_01_03/v2_01_03.h"
#include "tiss/binding/v2_02_01/v2_02_01.h"
#include "tiss/binding/v2_02_02/v2_02_02.h"
#include "tiss/binding/v2_02_03/v2_02_03.h"
#include "tiss/binding/v3_00_00/v3_00_00.h"
#include "tiss/binding/v3_00_01/v3_00_01.h"
#include "tiss/binding/v3_01_00/v3_01_00.h"
#include "tiss/binding/v3_02_00/v3_02_00.h"
#include "tiss/binding/v3_02_01/v3_02_01.h"
#include "tiss/binding/v3_02_02/v3_02_02.h"
#include "tiss/binding/v3_03_00/v3_03_00.h"
#include "tiss/binding/v3_03_01/v3_03_01.h"
#include "tiss/binding/v3_03_02/v3_03_02.h"
#include "tiss/binding/v3_03_03/v3_03_03.h"
#include "tiss/binding/v3_04_00/v3_04_00.h"
#include "tiss/binding/v3_04_01/v3_04_01.h"
#include "tiss/binding/v3_05_00/v3_05_00.h"
#include "tiss/binding/v4_00_00/v4_00_00.h"
#include "tiss/binding/v4_00_01/v4_00_01.h"
#include "tiss/binding/v4_01_00/v4_01_00.h"
#include "tiss/binding/v4_02_00/v4_02_00.h"
#include "tiss/binding/v4_03_00/v4_03_00.h"
#include "tiss/core/exceptions.h"

namespace vexo::tiss {

namespace {

// The version table. Message versions 2.01.03 to 4.03.00 come first, then the monitoring standard
// 1.00.00 to 1.06.00; every row names its unit, which also keeps the unit in a program linked from the
// static library.
constexpr const TBindingUnit* kUnits[] = {
    &v2_01_03::kUnit,
    &v2_02_01::kUnit,
    &v2_02_02::kUnit,
    &v2_02_03::kUnit,
    &v3_00_00::kUnit,
    &v3_00_01::kUnit,
    &v3_01_00::kUnit,
    &v3_02_00::kUnit,
    &v3_02_01::kUnit,
    &v3_02_02::kUnit,
    &v3_03_00::kUnit,
    &v3_03_01::kUnit,
    &v3_03_02::kUnit,
    &v3_03_03::kUnit,
    &v3_04_00::kUnit,
    &v3_04_01::kUnit,
    &v3_05_00::kUnit,
    &v4_00_00::kUnit,
    &v4_00_01::kUnit,
    &v4_01_00::kUnit,
    &v4_02_00::kUnit,
    &v4_03_00::kUnit,
    &v1_00_00::kUnit,
    &v1_00_01::kUnit,
    &v1_01_00::kUnit,
    &v1_02_00::kUnit,
    &v1_03_00::kUnit,
    &v1_04_00::kUnit,
    &v1_04_01::kUnit,
    &v1_05_00::kUnit,
    &v1_06_00::kUnit,
};

}  // namespace

// The list has one root per row of kUnits, in the same order.
TArquivoTissFactory::TArquivoTissFactory() {
  FArquivoTissClasses.reserve(std::size(kUnits));
  for (const TBindingUnit* unit : kUnits) FArquivoTissClasses.push_back(unit->Root);
}

// An exact match on the root's own version string; nullptr when no root has it.
const TArquivoTissClass* TArquivoTissFactory::GetArquivoTissClass(const std::string& Versao) const {
  for (const TArquivoTissClass* root : FArquivoTissClasses)
    if (root->GetVersao() == Versao) return root;
  return nullptr;
}

std::shared_ptr<IArquivoTiss> TArquivoTissFactory::GetNewArquivoTiss(const std::shared_ptr<xml::IXml>& Xml) const {
  // The kind is asked first, so a document that is no TISS file fails as such whatever its version.
  TArquivoTissBase::GetTipoArquivoTiss(Xml);
  // Only reached when the document's kind was recognised.
  const std::string versao = TArquivoTissBase::GetVersaoTissDetectada(Xml);
  const TArquivoTissClass* root = GetArquivoTissClass(versao);
  // The exception carries the version that was read, so the message can name it.
  if (!root) throw ETissVersionNotSupported(versao);
  return root->New(Xml);
}

// A view of the static table itself, valid for the whole run of the program.
std::span<const TBindingUnit* const> TArquivoTissFactory::Units() { return kUnits; }

// Matches by address, not by version: a root that is not one of the table's gets an empty name.
std::string TArquivoTissFactory::ClassName(const TArquivoTissClass& ARoot) {
  for (const TBindingUnit* unit : kUnits)
    if (unit->Root == &ARoot) return unit->RootName;
  return "";
}

}  // namespace vexo::tiss
