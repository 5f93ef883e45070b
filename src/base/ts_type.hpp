#pragma once
// The TypeScript type the pages see for a C++ value: what the generated
// contract module (web/src/bridge/contract.gen.ts) says about command
// arguments, replies and record fields. A record names itself: through its
// field list (record_fields.hpp) or a `record_name` member; JSON the host
// cannot describe is "unknown".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_fields.hpp"

namespace vq {

template <class T>
struct TsType {
  static std::string name() {
    if constexpr (FieldRecord<T>)
      return std::string(RecordFields<T>::name);
    else if constexpr (requires { T::record_name; })
      return std::string(T::record_name);
    else
      return "unknown";
  }
};

template <>
struct TsType<std::string> {
  static std::string name() { return "string"; }
};
template <>
struct TsType<bool> {
  static std::string name() { return "boolean"; }
};
template <>
struct TsType<std::int64_t> {
  static std::string name() { return "number"; }
};
template <>
struct TsType<double> {
  static std::string name() { return "number"; }
};
template <class T>
struct TsType<std::optional<T>> {
  static std::string name() { return TsType<T>::name() + " | null"; }
};
template <class T>
struct TsType<std::vector<T>> {
  static std::string name() {
    std::string item = TsType<T>::name();
    return item.find(' ') == std::string::npos ? item + "[]" : "(" + item + ")[]";
  }
};

template <class T>
struct TsType<JsonTextOf<T>> {
  static std::string name() { return TsType<T>::name(); }
};

template <class T>
std::string ts_type() {
  return TsType<T>::name();
}

}  // namespace vq
