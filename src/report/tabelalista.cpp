/*
 * Turns one list cell into the value a report prints, choosing an empty value, a date, the date's
 * text or the held value according to which variant alternative the cell holds.
 */
#include "report/tabelalista.h"

#include <type_traits>
#include <variant>

namespace quelvar::report {

TVariant ValorCelula(const TCelula& ACelula) {
  return std::visit(
      [](const auto& valor) -> TVariant {
        using T = std::decay_t<decltype(valor)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return TVariant();
        } else if constexpr (std::is_same_v<T, TDataCelula>) {
          switch (valor.Estado) {
            case TEstadoData::Valida: return TVariant::Date(valor.Data);
            case TEstadoData::Invalida: return TVariant(valor.Texto);
            case TEstadoData::Ausente: break;
          }
          return TVariant();
        } else {
          // Every other alternative is passed straight to a TVariant constructor.
          return TVariant(valor);
        }
      },
      ACelula);
}

}  // namespace quelvar::report
