// tissprobe roots: the version roots the file factory lists, in its order: class name, version text,
// element prefix and the file kinds the version binds.
#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/core/enums.h"

namespace tissprobe {
namespace {

int RunRoots(const Args& args) {
  if (!args.empty()) throw UsageError("usage: roots");
  vexo::tiss::TArquivoTissFactory factory;
  std::string out;
  for (const vexo::tiss::TArquivoTissClass* root : factory.ArquivoTissClasses()) {
    std::string kinds;
    for (int kind = 0; kind < vexo::tiss::kTipoArquivoTissCount; ++kind) {
      auto tipo = static_cast<vexo::tiss::TEnumTipoArquivoTiss>(kind);
      if (!root->KindClass(tipo)) continue;
      if (!kinds.empty()) kinds += ",";
      kinds += vexo::tiss::EnumName(tipo);
    }
    out += vexo::tiss::TArquivoTissFactory::ClassName(*root) + "\t" + root->GetVersao() + "\t" + root->GetNamespace() +
           "\t" + kinds + "\n";
  }
  WriteReport(out);
  return 0;
}

Registration reg("roots", "roots    the version roots of the file factory, in its order", RunRoots);

}  // namespace
}  // namespace tissprobe
