// The tables a report fills its bands from. A table is read only while the engine runs; the engine
// never keeps a row cursor of its own in it, so a grid over the same rows does not move.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "report/variant.h"

namespace quelvar::report {

class IReportTable {
public:
  virtual ~IReportTable() = default;
  virtual int RowCount() const = 0;
  virtual bool HasColumn(const std::string& column) const = 0;
  virtual TVariant Value(int row, const std::string& column) const = 0;
  // The table a band nested in this table's band walks for one row ("Valores" of a group,
  // "Procedimento" of a monitoring guide), or nullptr when the row has none by that name.
  virtual std::shared_ptr<IReportTable> Detail(int row, const std::string& name) const = 0;
};

// A table over a list of row structs: each column is a function of the row, each detail a function that
// gives the nested table of a row.
//
//   auto table = TRowTable<TGuiaRow>::Create(rows);
//   table->Column("Ordem", &TGuiaRow::Ordem)
//        .Column("ValorTotal", [](const TGuiaRow& r) { return TVariant(r.ValorTotal); })
//        .Detail("Procedimento", [](const TGuiaRow& r) { return TRowTable<TProcRow>::Create(r.Procedimentos)...; });
template <class Row>
class TRowTable : public IReportTable {
public:
  using Getter = std::function<TVariant(const Row&)>;
  using DetailGetter = std::function<std::shared_ptr<IReportTable>(const Row&)>;

  explicit TRowTable(std::shared_ptr<const std::vector<Row>> rows) : FRows(std::move(rows)) {}
  static std::shared_ptr<TRowTable> Create(std::shared_ptr<const std::vector<Row>> rows) {
    return std::make_shared<TRowTable>(std::move(rows));
  }
  // A table over a copy of the rows.
  static std::shared_ptr<TRowTable> Create(std::vector<Row> rows) {
    return Create(std::make_shared<const std::vector<Row>>(std::move(rows)));
  }

  TRowTable& Column(const std::string& name, Getter getter) {
    FColumns[name] = std::move(getter);
    return *this;
  }
  // A member of the row struct (text, number or TVariant) as a column.
  template <class M, class R = Row>
    requires std::is_class_v<R>
  TRowTable& Column(const std::string& name, M R::*member) {
    return Column(name, [member](const Row& r) { return TVariant(r.*member); });
  }
  TRowTable& Detail(const std::string& name, DetailGetter getter) {
    FDetails[name] = std::move(getter);
    return *this;
  }

  int RowCount() const override { return FRows ? static_cast<int>(FRows->size()) : 0; }
  bool HasColumn(const std::string& column) const override { return FColumns.count(column) > 0; }
  TVariant Value(int row, const std::string& column) const override {
    auto it = FColumns.find(column);
    if (it == FColumns.end() || row < 0 || row >= RowCount()) return {};
    return it->second((*FRows)[row]);
  }
  std::shared_ptr<IReportTable> Detail(int row, const std::string& name) const override {
    auto it = FDetails.find(name);
    if (it == FDetails.end() || row < 0 || row >= RowCount()) return nullptr;
    return it->second((*FRows)[row]);
  }

private:
  std::shared_ptr<const std::vector<Row>> FRows;
  std::unordered_map<std::string, Getter> FColumns;
  std::unordered_map<std::string, DetailGetter> FDetails;
};

// A table of records whose fields are named at run time, such as the page records of a claim form
// ("Campo25_3" is composed from the field and the line). The columns are declared up front: a field
// never set reads as empty, and a tag or a Set that names an undeclared column is an error. Values are
// kept once however many records hold them (the header of a guide repeats on each of its pages), so a
// lote of thousands of pages keeps its records in a few bytes a field.
class TRecordTable : public IReportTable {
public:
  explicit TRecordTable(const std::vector<std::string>& columns);
  static std::shared_ptr<TRecordTable> Create(const std::vector<std::string>& columns) {
    return std::make_shared<TRecordTable>(columns);
  }

  // Appends an empty record and gives its index.
  int AddRecord();
  // Throws EReportTagError for a column the table does not declare.
  void Set(int record, const std::string& column, TVariant value);
  TVariant Get(int record, const std::string& column) const { return Value(record, column); }

  int RowCount() const override { return FRecordCount; }
  bool HasColumn(const std::string& column) const override { return FIndex.count(column) > 0; }
  TVariant Value(int row, const std::string& column) const override;
  std::shared_ptr<IReportTable> Detail(int, const std::string&) const override { return nullptr; }

private:
  uint32_t Intern(TVariant value);

  std::unordered_map<std::string, size_t> FIndex;
  // Record r's field c is FValues[FFields[r * columns + c]]; value 0 is the empty one.
  std::vector<uint32_t> FFields;
  std::deque<TVariant> FValues;
  std::unordered_map<std::string_view, uint32_t> FTexts;  // the texts of FValues, to their index
  int FRecordCount = 0;
};

}  // namespace quelvar::report
