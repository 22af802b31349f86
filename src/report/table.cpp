#include "report/table.h"

#include "report/exceptions.h"

namespace quelvar::report {

TRecordTable::TRecordTable(const std::vector<std::string>& columns) {
  for (const auto& c : columns) FIndex.emplace(c, FIndex.size());
}

int TRecordTable::AddRecord() {
  FRecords.emplace_back(FIndex.size());
  return static_cast<int>(FRecords.size()) - 1;
}

void TRecordTable::Set(int record, const std::string& column, TVariant value) {
  auto it = FIndex.find(column);
  if (it == FIndex.end()) throw EReportTagError("A tabela não tem a coluna " + column);
  FRecords.at(record).at(it->second) = std::move(value);
}

TVariant TRecordTable::Value(int row, const std::string& column) const {
  auto it = FIndex.find(column);
  if (it == FIndex.end() || row < 0 || row >= RowCount()) return {};
  return FRecords[row][it->second];
}

}  // namespace quelvar::report
