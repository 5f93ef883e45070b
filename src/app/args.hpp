#pragma once
// Argument readers: each reads one key of a call's JSON object and fails with
// "invalid args `{key}` for command `{cmd}`: {reason}".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json_read.hpp"

namespace vq {

// What the shell hands over: the call's JSON value.
struct Payload {
  Json json;
};

std::string arg_error(std::string_view key, std::string_view command, std::string_view reason);
std::string missing_key_text(std::string_view command, std::string_view key);

// The argument kinds. `required` kinds refuse absent keys and null; optional
// kinds read absent and null as none.
namespace arg {

struct Text {
  using type = std::string;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_text(v); }
};
struct OptText {
  using type = std::optional<std::string>;
  static constexpr bool optional = true;
  static Result<std::string> read(const Json& v) { return as_text(v); }
};
// An id of the store (a task, an idea, an attachment): UUID text. Anything
// else is refused here, before a body can turn it into a path or a query.
Result<std::string> as_store_id(const Json& v);
struct Id {
  using type = std::string;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_store_id(v); }
};
struct OptId {
  using type = std::optional<std::string>;
  static constexpr bool optional = true;
  static Result<std::string> read(const Json& v) { return as_store_id(v); }
};
struct Ids {
  using type = std::vector<std::string>;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_sequence(v, as_store_id); }
};
struct Flag {
  using type = bool;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_flag(v); }
};
struct Integer {
  using type = std::int64_t;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_integer(v); }
};
struct OptInteger {
  using type = std::optional<std::int64_t>;
  static constexpr bool optional = true;
  static Result<std::int64_t> read(const Json& v) { return as_integer(v); }
};
struct Number {
  using type = double;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_number(v); }
};
struct Texts {
  using type = std::vector<std::string>;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return as_texts(v); }
};
struct OptTexts {
  using type = std::optional<std::vector<std::string>>;
  static constexpr bool optional = true;
  static Result<std::vector<std::string>> read(const Json& v) { return as_texts(v); }
};
// Any JSON value, null included.
struct Raw {
  using type = Json;
  static constexpr bool optional = false;
  static constexpr bool raw = true;
  static Result<type> read(const Json& v) { return v; }
};
// A record read by `R::from_json` (which names the record in its errors).
template <class R>
struct Record {
  using type = R;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return R::from_json(v); }
};
template <class R>
struct OptRecords {
  using type = std::optional<std::vector<R>>;
  static constexpr bool optional = true;
  static Result<std::vector<R>> read(const Json& v) { return as_sequence(v, R::from_json); }
};
template <class R>
struct Records {
  using type = std::vector<R>;
  static constexpr bool optional = false;
  static Result<type> read(const Json& v) { return OptRecords<R>::read(v); }
};

template <class K>
concept RawKind = requires {
  K::raw;
};

// The value a kind reads when the key is there (the inner value of an
// optional kind).
template <class K>
using value_of = std::remove_cvref_t<decltype(K::read(std::declval<const Json&>()).value())>;

}  // namespace arg

// A declared argument: its key and kind.
template <class K>
struct ArgDecl {
  std::string_view key;
};

template <class K>
Result<typename K::type> read_arg(std::string_view command, std::string_view key, const Payload& p) {
  using T = typename K::type;
  const Json* value = nullptr;
  if (p.json.is_object()) {
    auto it = p.json.find(key);
    if (it != p.json.end()) value = &*it;
  }
  if constexpr (K::optional) {
    if (!value || value->is_null()) return T{};
    auto r = K::read(*value);
    if (!r) return err(arg_error(key, command, r.error()));
    return T{std::move(r).value()};
  } else {
    if (!value) return err(arg_error(key, command, missing_key_text(command, key)));
    auto r = K::read(*value);
    if (!r) return err(arg_error(key, command, r.error()));
    return std::move(r).value();
  }
}

}  // namespace vq
