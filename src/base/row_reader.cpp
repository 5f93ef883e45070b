/*
 * Each getter checks the column's storage type before reading it. On a mismatch the error is
 * recorded and an empty or zero value comes back, so a caller can run through all columns without
 * testing each one. Those values look like real ones, so status() must be asked before the record
 * is used.
 */
#include "base/row_reader.hpp"

#include <fmt/format.h>

namespace vq {
namespace {

const char* type_name(const Statement& s, int col) {
  if (s.is_null(col)) return "Null";
  if (s.is_integer(col)) return "Integer";
  if (s.is_text(col)) return "Text";
  return "Real or Blob";
}

}  // namespace

bool RowReader::check(int col, const char* name, bool ok) {
  if (!ok && !error_)
    error_ = fmt::format("Invalid column type {} at index: {}, name: {}", type_name(stmt_, col), col, name);
  return ok;
}

std::string RowReader::text(int col, const char* name) {
  return check(col, name, stmt_.is_text(col)) ? stmt_.text(col) : std::string();
}

std::optional<std::string> RowReader::opt_text(int col, const char* name) {
  // Null has to be answered here, because text() would count it as a wrong type.
  if (stmt_.is_null(col)) return std::nullopt;
  return text(col, name);
}

std::int64_t RowReader::integer(int col, const char* name) {
  return check(col, name, stmt_.is_integer(col)) ? stmt_.integer(col) : 0;
}

std::optional<std::int64_t> RowReader::opt_integer(int col, const char* name) {
  if (stmt_.is_null(col)) return std::nullopt;
  return integer(col, name);
}

std::optional<bool> RowReader::opt_flag(int col, const char* name) {
  if (stmt_.is_null(col)) return std::nullopt;
  return flag(col, name);
}

Status RowReader::status() const {
  if (error_) return err(*error_);
  return {};
}

}  // namespace vq
