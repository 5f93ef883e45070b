#pragma once
// Typed reading of one result row. A column of an unexpected type fails the
// whole row (a text in an integer column, a null in a required one), so a
// damaged row is left out of a listing instead of being half read.
#include <cstdint>
#include <optional>
#include <string>

#include "base/db.hpp"

namespace vq {

class RowReader {
 public:
  explicit RowReader(const Statement& stmt) : stmt_(stmt) {}

  std::string text(int col, const char* name);
  std::optional<std::string> opt_text(int col, const char* name);
  std::int64_t integer(int col, const char* name);
  std::optional<std::int64_t> opt_integer(int col, const char* name);
  // Stored as an integer; anything but 0 is true.
  bool flag(int col, const char* name) { return integer(col, name) != 0; }
  std::optional<bool> opt_flag(int col, const char* name);

  // The first bad column, as "Invalid column type Text at index: 14, name: priority".
  Status status() const;

 private:
  bool check(int col, const char* name, bool ok);
  const Statement& stmt_;
  std::optional<std::string> error_;
};

}  // namespace vq
