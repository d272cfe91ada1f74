#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kesu {

// A read-only table of reference data addressed as the pages read it: by
// 1-based row number and column name, in the significant row order. Copies
// share the same immutable rows, so handing a table to every session costs a
// reference count, and no session can change what another sees.
class ReferenceTable {
 public:
  using Cell = std::variant<double, std::string>;

  struct Column {
    std::string name;
    bool isText = false;
  };

  ReferenceTable() = default;
  ReferenceTable(std::string name, std::vector<Column> columns,
                 std::vector<std::vector<Cell>> rows);

  const std::string& Name() const;
  int RowCount() const;
  int ColumnCount() const;
  const std::vector<Column>& Columns() const;

  // True when both are copies of the same rows.
  bool SameRows(const ReferenceTable& other) const { return data_ == other.data_; }

  // Position of a column (0-based); std::out_of_range for an unknown name.
  int ColumnIndex(std::string_view column) const;

  // Value of a numeric or text column in row `row` (1 to RowCount()).
  // std::out_of_range for a row or column outside the table, and
  // std::logic_error when the column holds the other kind of value.
  double Number(int row, std::string_view column) const;
  double Number(int row, int columnIndex) const;
  const std::string& Text(int row, std::string_view column) const;
  const std::string& Text(int row, int columnIndex) const;

 private:
  struct Data {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
  };
  const Cell& At(int row, int columnIndex) const;

  std::shared_ptr<const Data> data_;
};

}  // namespace kesu
