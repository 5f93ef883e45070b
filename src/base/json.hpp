#pragma once
// JSON reading and writing shared by every subsystem. Keys keep their order;
// reading refuses a key given twice in one object.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"

namespace vq {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects any reader accepts: far beyond any
// record of the program, far below what copying or writing a tree (which
// recurse) can take on a thread's stack.
inline constexpr int kMaxJsonDepth = 512;

// Parses text; a repeated key in any object fails with "duplicate field `k`",
// nesting past kMaxJsonDepth with "nesting deeper than 512 levels".
Result<Json> parse_json(std::string_view text);

// The refusal of a tree past its budget.
inline constexpr std::string_view kJsonOverBudget = "the document takes more memory than allowed";

// The same, refused with kJsonOverBudget as soon as the tree built so far
// would take more than `max_tree_bytes` (an estimate from the values, keys
// and texts read): a small text of empty arrays must not take gigabytes.
Result<Json> parse_json(std::string_view text, std::uint64_t max_tree_bytes);

// Compact form: no white space, UTF-8 kept, floats always with a fraction or
// exponent, non-finite numbers as null.
std::string to_compact(const Json& value);
// Pretty form with two-space indentation (backups, snapshots, config.json).
std::string to_pretty(const Json& value);

// Compact JSON text already written, for replies and events as large as the
// store: they reach the pages without a tree in between.
struct JsonText {
  std::string compact;
  // Further fields of the message that carries it (`,"key":value` each):
  // what the page channel reads beside a value, never part of it.
  std::string beside = {};
};

// Text already written for a value of type T: the pages' contract describes
// the reply as T (base/ts_type.hpp).
template <class T>
struct JsonTextOf : JsonText {
  using described_type = T;
};

// What a command answers or an event carries: a tree, or text already written.
using JsonOut = std::variant<Json, JsonText>;
std::string to_compact(const JsonOut& value);
// The tree of either form (tests and the headless shell read payloads as trees).
Json to_tree(const JsonOut& value);

// A number as written: finite doubles stay floats, others become null.
Json json_number(double value);

// The shortest decimal text that reads back to the same double, a whole
// value with ".0" (24.0, 10000000.0), the exponent form only for very small
// or large magnitudes (1e-7, 1e16); "null" when not finite. The layout of
// files other programs wrote before us (the older board store).
std::string shortest_float_text(double value);

// How a value is named in reader errors: "integer `5`", "string \"a\"", "null".
std::string describe_unexpected(const Json& value);
// "invalid type: {what}, expected {expected}".
std::string invalid_type(const Json& value, std::string_view expected);

}  // namespace vq
