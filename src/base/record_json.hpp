#pragma once
// A record's JSON forms from its one field list (record_fields.hpp). The
// writer puts every key in field order, an absent value as null and an empty
// list as []. The reader takes the object form (unknown keys skipped, fields
// without kRequired may be absent) or the array form (values in field order;
// kTrailing fields may be left out at the end); it checks JSON types only. A
// number that is not finite is written as null.
#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "base/json_read.hpp"
#include "base/record_fields.hpp"

namespace vq {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;
template <class T>
inline constexpr bool is_vector_v = false;
template <class T>
inline constexpr bool is_vector_v<std::vector<T>> = true;

// Reading one value of a member type.
template <class T>
struct JsonField;

template <>
struct JsonField<std::string> {
  static Result<std::string> read(const Json& v) { return as_text(v); }
};
template <>
struct JsonField<std::int64_t> {
  static Result<std::int64_t> read(const Json& v) { return as_integer(v); }
};
template <>
struct JsonField<double> {
  static Result<double> read(const Json& v) { return as_number(v); }
};
template <>
struct JsonField<bool> {
  static Result<bool> read(const Json& v) { return as_flag(v); }
};
// null reads as none.
template <class T>
struct JsonField<std::optional<T>> {
  static Result<std::optional<T>> read(const Json& v) {
    if (v.is_null()) return std::optional<T>{};
    auto r = JsonField<T>::read(v);
    if (!r) return r.take_error();
    return std::optional<T>{std::move(r).value()};
  }
};
template <class T>
struct JsonField<std::vector<T>> {
  static Result<std::vector<T>> read(const Json& v) { return as_sequence(v, JsonField<T>::read); }
};

template <FieldRecord R>
Result<R> read_record_json(const Json& v);

template <FieldRecord R>
struct JsonField<R> {
  static Result<R> read(const Json& v) { return read_record_json<R>(v); }
};

template <FieldRecord R>
Result<R> read_record_json(const Json& v) {
  constexpr std::string_view name = RecordFields<R>::name;
  R record;
  std::optional<std::string> error;
  auto take = [&](const auto& f, const Json& value) {
    using T = typename std::remove_cvref_t<decltype(f)>::value_type;
    auto r = JsonField<T>::read(value);
    if (!r) {
      error = r.error();
      return false;
    }
    record.*(f.member) = std::move(r).value();
    return true;
  };
  if (v.is_object()) {
    for_each_field_while<R>([&](auto, const auto& f) {
      auto it = v.find(f.name);
      if (it != v.end()) return (it->is_null() && f.has(kNullDefault)) || take(f, *it);
      if (!f.has(kRequired)) return true;
      error = fmt::format("missing field `{}`", f.name);
      return false;
    });
  } else if (v.is_array()) {
    if (v.size() > field_count<R>)
      return err(fmt::format("invalid length {}, expected fewer elements in array", v.size()));
    for_each_field_while<R>([&](auto index, const auto& f) {
      if (index < v.size()) return take(f, v[index]);
      if (f.has(kTrailing)) return true;
      error = fmt::format("invalid length {}, expected struct {} with {} elements", index(), name, field_count<R>);
      return false;
    });
  } else {
    return err(invalid_type(v, fmt::format("struct {}", name)));
  }
  if (error) return err(*error);
  return record;
}

// A sequence of records in either form.
template <FieldRecord R>
Result<std::vector<R>> read_record_list_json(const Json& v) {
  return JsonField<std::vector<R>>::read(v);
}

template <FieldRecord R, class Rec>
void write_record_json(Json& j, Rec&& record);

// The JSON of a member value; texts and lists are moved out of an rvalue.
template <class T>
Json json_value(T&& v) {
  using V = std::remove_cvref_t<T>;
  if constexpr (is_optional_v<V>) {
    return v ? json_value(*std::forward<T>(v)) : Json(nullptr);
  } else if constexpr (is_vector_v<V>) {
    Json a = Json::array();
    auto& items = a.template get_ref<Json::array_t&>();
    items.reserve(v.size());
    for (auto& item : v) {
      if constexpr (std::is_rvalue_reference_v<T&&>)
        items.push_back(json_value(std::move(item)));
      else
        items.push_back(json_value(item));
    }
    return a;
  } else if constexpr (std::is_same_v<V, double>) {
    return json_number(v);  // a number that is not finite is null
  } else if constexpr (FieldRecord<V>) {
    Json j;
    write_record_json<V>(j, std::forward<T>(v));
    return j;
  } else {
    return Json(std::forward<T>(v));
  }
}

// Fills `j` with the record's object. Keys are distinct by construction, so
// the members go straight to the back without the ordered map's lookup.
template <FieldRecord R, class Rec>
void write_record_json(Json& j, Rec&& record) {
  auto& object = (j = Json::object()).template get_ref<Json::object_t&>();
  object.reserve(field_count<R>);
  for_each_field<R>(
      [&](auto, const auto& f) { object.emplace_back(f.name, json_value(std::forward<Rec>(record).*(f.member))); });
}

}  // namespace vq
