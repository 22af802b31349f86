/*
 * Implements TRecordTable. Each record is a row of uint32 indexes into one deque of values, and
 * index 0 holds the empty value the constructor adds. Set interns a value and writes its index,
 * and Value reads it back from the same position, record * columns + column.
 */
#include "report/table.h"

#include <stdexcept>

#include "report/exceptions.h"

namespace quelvar::report {

TRecordTable::TRecordTable(const std::vector<std::string>& columns) {
  // Each name takes the number of names already stored as its index. A repeated name keeps its
  // first index.
  for (const auto& c : columns) FIndex.emplace(c, FIndex.size());
  FValues.emplace_back();
}

int TRecordTable::AddRecord() {
  // The new record's fields are all 0, which is the empty value.
  FFields.resize(FFields.size() + FIndex.size(), 0);
  return FRecordCount++;
}

uint32_t TRecordTable::Intern(TVariant value) {
  if (value.GetKind() == TVariant::Kind::Empty) return 0;
  // Only texts are shared. A number or a date takes a new slot on every call.
  if (!value.IsText()) {
    FValues.push_back(std::move(value));
    return static_cast<uint32_t>(FValues.size() - 1);
  }
  auto it = FTexts.find(value.Text());
  if (it != FTexts.end()) return it->second;
  const auto index = static_cast<uint32_t>(FValues.size());
  // A deque never moves what it holds, so the key may look into the value it keeps.
  FValues.push_back(std::move(value));
  FTexts.emplace(FValues.back().Text(), index);
  return index;
}

void TRecordTable::Set(int record, const std::string& column, TVariant value) {
  auto it = FIndex.find(column);
  if (it == FIndex.end()) throw EReportTagError("A tabela não tem a coluna " + column);
  if (record < 0 || record >= FRecordCount) throw std::out_of_range("TRecordTable::Set");
  FFields[static_cast<size_t>(record) * FIndex.size() + it->second] = Intern(std::move(value));
}

TVariant TRecordTable::Value(int row, const std::string& column) const {
  auto it = FIndex.find(column);
  if (it == FIndex.end() || row < 0 || row >= RowCount()) return {};
  // For record 2 of a three-column table, column 1 sits at 2*3 + 1 = 7.
  return FValues[FFields[static_cast<size_t>(row) * FIndex.size() + it->second]];
}

}  // namespace quelvar::report
