/*
 * Implements a read-only table whose contents sit behind one shared pointer to const data, so
 * every accessor checks that pointer first and a default-constructed table reads as empty, with an
 * empty name and no columns. The constructor checks each row's width once. Reads then go through
 * At, which range-checks a 1-based row and a 0-based column before indexing the vectors. Number
 * and Text then check which kind of value the cell holds. Reads by column name resolve the name
 * with a linear search on every call.
 */
#include "refdata/ReferenceTable.h"

#include <stdexcept>

namespace kesu {
namespace {

// Name and Columns return these by reference when the table has no data; static storage keeps
// those references valid after the call returns.
const std::string kEmptyName;
const std::vector<ReferenceTable::Column> kNoColumns;

}  // namespace

ReferenceTable::ReferenceTable(std::string name, std::vector<Column> columns,
                               std::vector<std::vector<Cell>> rows)
    : data_(std::make_shared<const Data>(
          Data{std::move(name), std::move(columns), std::move(rows)})) {
  // Checking widths here lets At index any row with any column below ColumnCount without a per-row
  // check; a short or long row throws std::logic_error and no table is made.
  for (const auto& row : data_->rows) {
    if (row.size() != data_->columns.size()) {
      throw std::logic_error("reference table " + data_->name + ": row width differs from columns");
    }
  }
}

const std::string& ReferenceTable::Name() const {
  return data_ ? data_->name : kEmptyName;
}
int ReferenceTable::RowCount() const {
  return data_ ? static_cast<int>(data_->rows.size()) : 0;
}
int ReferenceTable::ColumnCount() const {
  return data_ ? static_cast<int>(data_->columns.size()) : 0;
}
const std::vector<ReferenceTable::Column>& ReferenceTable::Columns() const {
  return data_ ? data_->columns : kNoColumns;
}

int ReferenceTable::ColumnIndex(std::string_view column) const {
  const auto& columns = Columns();
  // A linear scan where the first column with that name wins; the name overloads of Number and
  // Text repeat it on each call.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == column) return static_cast<int>(i);
  }
  throw std::out_of_range("reference table " + Name() + " has no column " + std::string(column));
}

const ReferenceTable::Cell& ReferenceTable::At(int row, int columnIndex) const {
  // Row 0 and RowCount() + 1 are rejected, and a default table rejects every row because its
  // RowCount is 0, so data_ is never dereferenced without data. Example: row 3 reads rows[2].
  if (row < 1 || row > RowCount()) {
    throw std::out_of_range("reference table " + Name() + " has no row " + std::to_string(row));
  }
  if (columnIndex < 0 || columnIndex >= ColumnCount()) {
    throw std::out_of_range("reference table " + Name() + " has no column " +
                            std::to_string(columnIndex));
  }
  return data_->rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(columnIndex)];
}

double ReferenceTable::Number(int row, int columnIndex) const {
  // get_if yields null when the cell holds a string, which is reported as a wrong kind
  // (logic_error) rather than a bad position (out_of_range).
  const auto* value = std::get_if<double>(&At(row, columnIndex));
  if (value == nullptr)
    throw std::logic_error("reference table " + Name() + ": text column read as number");
  return *value;
}

const std::string& ReferenceTable::Text(int row, int columnIndex) const {
  const auto* value = std::get_if<std::string>(&At(row, columnIndex));
  if (value == nullptr)
    throw std::logic_error("reference table " + Name() + ": number column read as text");
  return *value;
}

double ReferenceTable::Number(int row, std::string_view column) const {
  return Number(row, ColumnIndex(column));
}

const std::string& ReferenceTable::Text(int row, std::string_view column) const {
  return Text(row, ColumnIndex(column));
}

}  // namespace kesu
