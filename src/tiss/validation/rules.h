// How the validation trees are built: every node is a row of a table (tree.cpp) that gives its dotted
// name, caption and required flag, the class that runs it and, for a composite, the rows of its
// children. Composites make their children from those rows; a rule gets its name and caption from its
// row and takes what it needs of the context the tree hands down.
//
// A rule is put in the tree by naming its class in its row:
//
//   // tree.cpp
//   {"tiss.mensagem.hash", "Hash MD5", true, &Rule<THashValidation>},
//
// where THashValidation has the constructor (const TRuleRow&, const TRuleContext&), usually through
// TNamedValidation. A row without a class is a rule that reports nothing yet (TPlaceholderValidation).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "tiss/validation/tuss.h"
#include "tiss/validation/validation.h"
#include "xml/datetime.h"

namespace vexo::tiss::validation {

class TLeiturasGuia;

// What a tree hands down to the nodes it builds; each node takes what it needs.
struct TRuleContext {
  // The bound file; may be empty (a validator built only to list its validations). Not kept alive.
  std::weak_ptr<IArquivoTiss> ArquivoTiss;
  // The file's TISS version text, empty without a file.
  std::string VersaoTiss;
  // The XSD file the schema checks validate against.
  std::string SchemaFilename;
  // The TUSS terminology database of the run, lent to every rule; owned by the caller of the validator.
  std::shared_ptr<TTussDatabase> TussManager;
  // Set by the monitoring guide tree for its date rules: the reference date of the run and the
  // competence of the file.
  xml::TDate DataAtual = 0;
  std::string Competencia;
  // What the claim-form rules read of the guide in hand, shared by the rules of one run; may be empty
  // (each rule then reads for itself).
  std::shared_ptr<TLeiturasGuia> Leituras;
};

struct TRuleRow;

using TRuleFactory = std::shared_ptr<IValidation> (*)(const TRuleRow& ARow, const TRuleContext& AContext);

// One node of a validation tree.
struct TRuleRow {
  const char* Name;
  const char* Description;
  bool Required;
  // The node's class; null for a rule that has no behaviour yet.
  TRuleFactory Make = nullptr;
  // A composite's children, in the order they run.
  std::span<const TRuleRow> Children = {};
};

// The factory of a row whose class T has the constructor (const TRuleRow&, const TRuleContext&).
template <class T>
std::shared_ptr<IValidation> Rule(const TRuleRow& ARow, const TRuleContext& AContext) {
  return TValidation::Create<T>(ARow, AContext);
}

// The validation of one row (a placeholder when the row names no class), its subtree built.
std::shared_ptr<IValidation> BuildRule(const TRuleRow& ARow, const TRuleContext& AContext);

// A validation whose name, caption and required flag are those of its row. The row is static data of
// the tree tables and outlives every validation.
class TNamedValidation : public TValidation {
public:
  explicit TNamedValidation(const TRuleRow& ARow) : FRow(&ARow) {}

  // Final: the identity below relies on name and caption being the row's for the validation's life.
  std::string Name() const final { return FRow->Name; }
  std::string Description() const final { return FRow->Description; }
  bool Required() const override { return FRow->Required; }
  // One snapshot for the validation's life (while Required answers the same): every finding takes the
  // identity, and comparing name and caption texts for each of them was a good part of making one.
  std::shared_ptr<IValidationIdentity> Identity() const override;

protected:
  const TRuleRow& Row() const { return *FRow; }
  // Adds one child per row of the own row's children, each built with AContext.
  void RegisterRows(const TRuleContext& AContext);

private:
  const TRuleRow* FRow;
  mutable std::shared_ptr<IValidationIdentity> FRowIdentity;
};

// A rule still without behaviour: it is listed, can be switched on and off, and reports nothing.
class TPlaceholderValidation final : public TNamedValidation {
public:
  TPlaceholderValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}
};

}  // namespace vexo::tiss::validation
