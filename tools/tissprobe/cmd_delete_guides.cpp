// tissprobe delete-guides FILE NUMBER...: deletes from the lote de guias the guides whose
// numeroGuiaPrestador is one of the NUMBERs, as the guide list's deletion does when the user confirms,
// and prints the document written anew through the code page, as the program would save it. Exit 1
// when the deletion is refused (it would leave the lote without a guide: the program's message goes to
// stderr), the file has no lote de guias or is not one the factory binds (the reason on stderr; for a
// text that is not well formed, the reader's reason, line and column); exit 2 for a NUMBER that no guide
// has.
#include <cstdio>
#include <set>

#include "app/core/comandosguias.h"
#include "app/core/listasguias.h"
#include "probe.h"
#include "tiss/binding/factory.h"
#include "xml/exceptions.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace quelvar;

int RunDeleteGuides(const Args& args) {
  if (args.size() < 2) throw UsageError("usage: delete-guides FILE NUMBER...");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  try {
    std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
    const auto lote = LoteGuiasDe(*arquivo);
    if (!lote) {
      std::fputs("the file has no lote de guias\n", stderr);
      return 1;
    }
    const std::set<std::string> numeros(args.begin() + 1, args.end());
    std::set<std::string> achados;
    std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>> guias;
    for (const auto& guia : lote->Guias()) {
      const std::string numero = guia->NumeroGuia();
      if (!numeros.count(numero)) continue;
      guias.push_back(guia);
      achados.insert(numero);
    }
    for (const auto& numero : numeros)
      if (!achados.count(numero)) throw UsageError("no guide has the number " + numero);

    std::string recusa;
    const TDialogosExclusao dialogos{[](const std::string&, const std::string&) { return true; },
                                     [&recusa](const std::string& mensagem) { recusa = mensagem; }};
    const std::optional<std::string> texto = ExcluirGuias(*arquivo, guias, dialogos);
    if (!texto) {
      std::fputs((recusa + "\n").c_str(), stderr);
      return 1;
    }
    WriteOutput(*texto);
  } catch (const UsageError&) {
    throw;
  } catch (const vexo::Exception& e) {
    std::fputs((ExceptionText(e) + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}

Registration reg("delete-guides",
                 "delete-guides FILE NUMBER...    the text after deleting the guides with those numeroGuiaPrestador",
                 RunDeleteGuides);

}  // namespace
}  // namespace tissprobe
