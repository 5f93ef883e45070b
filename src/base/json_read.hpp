#pragma once
// Typed reading of JSON values and record fields, with the error texts the
// pages see ("invalid type: integer `5`, expected a string", "missing field `x`").
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json.hpp"

namespace vq {

Result<std::string> as_text(const Json& v);
Result<bool> as_flag(const Json& v);
Result<std::int64_t> as_integer(const Json& v);
Result<double> as_number(const Json& v);
Result<std::vector<std::string>> as_texts(const Json& v);
Result<std::vector<std::int64_t>> as_integers(const Json& v);

// A JSON object, or "invalid type: ..., expected struct {name}".
Status expect_record(const Json& v, std::string_view record_name);

template <class F>
using read_value_t = std::remove_cvref_t<decltype(std::declval<F>()(std::declval<const Json&>()).value())>;

// A JSON array read element by element with `read`; the first element that
// fails is the error.
template <class F>
Result<std::vector<read_value_t<F>>> as_sequence(const Json& v, F read) {
  if (!v.is_array()) return err(invalid_type(v, "a sequence"));
  std::vector<read_value_t<F>> out;
  out.reserve(v.size());
  for (const auto& item : v) {
    auto r = read(item);
    if (!r) return r.take_error();
    out.push_back(std::move(r).value());
  }
  return out;
}

// A field that must be present (null goes to the converter, which refuses it).
template <class F>
Result<read_value_t<F>> required_field(const Json& obj, std::string_view key, F conv) {
  auto it = obj.find(key);
  if (it == obj.end()) return err(fmt::format("missing field `{}`", key));
  return conv(*it);
}

// A field that may be absent or null.
template <class F>
Result<std::optional<read_value_t<F>>> optional_field(const Json& obj, std::string_view key, F conv) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::optional<read_value_t<F>>{};
  auto r = conv(*it);
  if (!r) return r.take_error();
  return std::optional<read_value_t<F>>{std::move(r).value()};
}

// Reads into `out`, remembering the first failure; lets record readers stay flat.
class FieldReader {
 public:
  explicit FieldReader(const Json& obj) : obj_(obj) {}
  template <class T, class F>
  FieldReader& required(std::string_view key, F conv, T& out) {
    if (!failed()) take(required_field(obj_, key, conv), out);
    return *this;
  }
  template <class T, class F>
  FieldReader& optional(std::string_view key, F conv, std::optional<T>& out) {
    if (!failed()) take(optional_field(obj_, key, conv), out);
    return *this;
  }
  // Absent or null leaves `out` at its default.
  template <class T, class F>
  FieldReader& defaulted(std::string_view key, F conv, T& out) {
    if (failed()) return *this;
    auto r = optional_field(obj_, key, conv);
    if (!r)
      error_ = r.error();
    else if (r.value())
      out = std::move(*r.value());
    return *this;
  }
  bool failed() const { return error_.has_value(); }
  Status status() const { return failed() ? Status(err(*error_)) : Status(); }

 private:
  template <class R, class T>
  void take(R&& r, T& out) {
    if (!r)
      error_ = r.error();
    else
      out = std::move(r).value();
  }
  const Json& obj_;
  std::optional<std::string> error_;
};

}  // namespace vq
