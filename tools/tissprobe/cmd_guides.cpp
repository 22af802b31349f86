// tissprobe guides FILE: the guide list the editor shows after binding the file, as TSV. A lote de
// guias gives the "Guias TISS" table; a monitoring file its "Guias de Monitoramento" table, an empty
// line, then the procedures of all its guides (linked to their guide by NodeId). Each table is a header
// line of the field names in the table's order, then one line per row with the values as the grid shows
// them (money "1.234,50", dates dd/mm/yyyy, an absent date empty, a date that is not one as written;
// tabs and line breaks inside a value become blanks). Any other file, or one without guides, prints
// nothing and exits 1; a file the factory refuses gives the exception's class and text and exit 1.
#include <cstdio>

#include "app/core/listasguias.h"
#include "probe.h"
#include "tiss/binding/factory.h"
#include "xml/exceptions.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace quelvar;

std::string Celula(std::string texto) {
  for (char& c : texto)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return texto;
}

void Cabecalho(std::string& out, const TLayoutLista& layout) {
  for (size_t i = 0; i < layout.Campos.size(); ++i) out += (i ? "\t" : "") + std::string(layout.Campos[i].Nome);
  out += "\n";
}

template <class Linha>
void Linhas(std::string& out, const TLayoutLista& layout, const std::vector<Linha>& linhas) {
  for (const Linha& linha : linhas) {
    for (size_t i = 0; i < layout.Campos.size(); ++i) {
      if (i) out += "\t";
      out += Celula(TextoCelula(quelvar::Celula(linha, static_cast<int>(i)), layout.Campos[i]));
    }
    out += "\n";
  }
}

int RunGuides(const Args& args) {
  if (args.size() != 1) throw UsageError("usage: guides FILE");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  TListasGuias listas;
  TAbaGuias aba = TAbaGuias::Nenhuma;
  try {
    std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
    aba = ExibirGuias(*arquivo, listas);
  } catch (const vexo::Exception& e) {
    WriteReport(e.ClassName() + ": " + e.Message() + "\n");
    return 1;
  }
  std::string out;
  switch (aba) {
    case TAbaGuias::GuiasTiss:
      Cabecalho(out, LayoutGuiasTiss());
      Linhas(out, LayoutGuiasTiss(), listas.GuiasTiss);
      break;
    case TAbaGuias::GuiasMonitoramento: {
      Cabecalho(out, LayoutGuiasMonitoramento());
      Linhas(out, LayoutGuiasMonitoramento(), listas.GuiasMonitoramento);
      out += "\n";
      Cabecalho(out, LayoutProcedimentosMonitoramento());
      for (const auto& guia : listas.GuiasMonitoramento)
        Linhas(out, LayoutProcedimentosMonitoramento(), guia.Procedimentos);
      break;
    }
    case TAbaGuias::Nenhuma:
      std::fputs("the file has no guide list (neither a lote de guias nor a monitoring file with guides)\n", stderr);
      return 1;
  }
  WriteReport(out);
  return 0;
}

Registration reg("guides", "guides FILE    the guide list of a lote de guias or a monitoring file, as TSV", RunGuides);

}  // namespace
}  // namespace tissprobe
