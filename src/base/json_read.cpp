/*
 * Checked conversions from JSON values to C++ types, each answering a mismatch with an error text
 * instead of throwing. The list readers pass the single-value readers to as_sequence, so one bad
 * element fails the whole list.
 */
#include "base/json_read.hpp"

#include <limits>

namespace vq {

Result<std::string> as_text(const Json& v) {
  if (!v.is_string()) return err(invalid_type(v, "a string"));
  return v.get<std::string>();
}

Result<bool> as_flag(const Json& v) {
  if (!v.is_boolean()) return err(invalid_type(v, "a boolean"));
  return v.get<bool>();
}

Result<std::int64_t> as_integer(const Json& v) {
  // is_number_integer is also true for unsigned values, so those are left to the range check
  // below.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // 9223372036854775807 still fits; one more is refused rather than turning negative.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return err(fmt::format("invalid value: integer `{}`, expected i64", u));
    return static_cast<std::int64_t>(u);
  }
  return err(invalid_type(v, "i64"));
}

Result<double> as_number(const Json& v) {
  // Integers pass too and are converted to double.
  if (!v.is_number()) return err(invalid_type(v, "f64"));
  return v.get<double>();
}

Result<std::vector<std::string>> as_texts(const Json& v) { return as_sequence(v, as_text); }

Result<std::vector<std::int64_t>> as_integers(const Json& v) { return as_sequence(v, as_integer); }

Status expect_record(const Json& v, std::string_view record_name) {
  if (!v.is_object()) return err(invalid_type(v, fmt::format("struct {}", record_name)));
  return {};
}

}  // namespace vq
