// An automatic fix offered with a finding. Only the interface lives here; the solvers themselves
// belong to the validation rules that create them.
#pragma once

#include <string>

namespace vexo::xml {

class ISolver {
public:
  virtual ~ISolver() = default;

  virtual std::string Id() const = 0;
  // The solver's kind: the name of its class, as the usage log reports it.
  virtual std::string Name() const = 0;
  // The text offered to the user for this fix.
  virtual std::string Description() const = 0;
  // Applies the fix to the node tree of the validated file.
  virtual void Solve() = 0;
  // Applies the fix and returns the whole corrected document as text.
  virtual std::string SolvedXml() = 0;
};

}  // namespace vexo::xml
