/*
 * Exposes the validation findings to reports as an IReportTable and builds the findings report on
 * it. TTabelaMensagens keeps its own TMensagensTable. It answers each cell by looking the column
 * name up in one static map of getters, so a value is produced only when the report asks for that
 * cell. TMensagensReport hands its table to TDatasetReport through TabelaMensagens.
 */
#include "report/mensagens.h"

#include <functional>
#include <unordered_map>

namespace quelvar::report {
namespace {

// Reads the rows through the table, which builds them from the findings when asked: a run of many
// findings costs the report no copy of their texts.
class TTabelaMensagens : public IReportTable {
public:
  explicit TTabelaMensagens(TMensagensTable mensagens) : FMensagens(std::move(mensagens)) {}

  int RowCount() const override { return FMensagens.RowCount(); }
  bool HasColumn(const std::string& column) const override { return Columns().count(column) > 0; }
  TVariant Value(int row, const std::string& column) const override {
    auto it = Columns().find(column);
    // An unknown column, or a row outside 0..RowCount()-1, gives an empty variant without calling
    // any getter.
    if (it == Columns().end() || row < 0 || row >= RowCount()) return {};
    return it->second(FMensagens, row);
  }
  // Findings have no detail tables, so every band asking for one gets null.
  std::shared_ptr<IReportTable> Detail(int, const std::string&) const override { return nullptr; }

private:
  using Getter = std::function<TVariant(const TMensagensTable&, int)>;
  TMensagensTable FMensagens;

  // A function-local static, built once on first use and shared by every instance; C++ guarantees
  // its initialisation runs only once, even across threads.
  static const std::unordered_map<std::string, Getter>& Columns() {
    static const std::unordered_map<std::string, Getter> columns = {
        {"Id", [](const TMensagensTable&, int r) { return TVariant(r + 1); }},
        {"MsgId", [](const TMensagensTable& t, int r) { return TVariant(t.MsgId(r)); }},
        {"SolverButton", [](const TMensagensTable& t, int r) { return TVariant(t.Row(r).SolverButton); }},
        {"MsgType", [](const TMensagensTable& t, int r) { return TVariant(t.MsgType(r)); }},
        {"Msg", [](const TMensagensTable& t, int r) { return TVariant(t.Msg(r)); }},
        {"Reason", [](const TMensagensTable& t, int r) { return TVariant(t.Row(r).Reason); }},
        {"SrcText", [](const TMensagensTable& t, int r) { return TVariant(t.Row(r).SrcText); }},
        {"Line", [](const TMensagensTable& t, int r) { return TVariant(t.Line(r)); }},
        {"LinePos", [](const TMensagensTable& t, int r) { return TVariant(t.Row(r).LinePos); }},
        {"FilePos", [](const TMensagensTable& t, int r) { return TVariant(t.Row(r).FilePos); }},
    };
    // "Id" is the row's position plus one, so row 0 prints 1; it is not the message's own MsgId.
    return columns;
  }
};

}  // namespace

std::shared_ptr<IReportTable> TabelaMensagens(TMensagensTable AMensagens) {
  return std::make_shared<TTabelaMensagens>(std::move(AMensagens));
}

// AMensagens is passed by value into TabelaMensagens, so the report holds its own TMensagensTable
// object and not the caller's.
TMensagensReport::TMensagensReport(std::string AFileName,
                                   const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                   const TMensagensTable& AMensagens, std::shared_ptr<IClock> AClock)
    : TDatasetReport(std::move(AFileName), AArquivoTiss, TabelaMensagens(AMensagens), std::move(AClock)) {}

}  // namespace quelvar::report
