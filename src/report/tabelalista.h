// The editor's lists as report tables: every field of a list's layout becomes a column of the same name,
// so a template names the fields as the editor's tables do ("<#Table.NumeroGuiaPrestador>").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/listasguias.h"
#include "report/table.h"

namespace quelvar::report {

// The value a cell of a list gives a report: an empty cell stays empty; a date is a date when it is one,
// empty when its element is absent and its text as written when that is not a date, so a list never
// prints the zero date.
TVariant ValorCelula(const TCelula& ACelula);

// A table over a copy of the rows with one column per field of the layout.
template <class Linha>
std::shared_ptr<TRowTable<Linha>> TabelaLista(std::shared_ptr<const std::vector<Linha>> ALinhas,
                                              const TLayoutLista& ALayout) {
  auto tabela = TRowTable<Linha>::Create(std::move(ALinhas));
  for (size_t i = 0; i < ALayout.Campos.size(); ++i) {
    const int campo = static_cast<int>(i);
    tabela->Column(ALayout.Campos[i].Nome, [campo](const Linha& l) { return ValorCelula(Celula(l, campo)); });
  }
  return tabela;
}

}  // namespace quelvar::report
