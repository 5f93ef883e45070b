#include "base/json.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace vq {
namespace {

struct DuplicateKey {
  std::string key;
};

struct TooDeep {};

struct OverBudget {};

// Builds the tree from the reader's events: a repeated key and nesting past
// kMaxJsonDepth are refused, and what the tree takes is counted as it grows:
// each array's and object's buffer by its capacity (the old and the new one
// together while a growing vector moves its elements), each container's and
// string's own allocation, each text past the short-string buffer, and the
// duplicate-key sets while their object is open. The library's callback
// reader is not used: it scans the whole parent after every object, which
// made an array of many objects take hours.
class TreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  TreeBuilder(Json& root, std::uint64_t max_bytes) : root_(root), max_bytes_(max_bytes) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(number_integer_t v) { return put(v); }
  bool number_unsigned(number_unsigned_t v) { return put(v); }
  bool number_float(number_float_t v, const string_t& /*text*/) { return put(v); }
  bool string(string_t& v) {
    charge(kString + text_bytes(v.size()));
    return put(std::move(v));
  }
  bool binary(binary_t& v) { return put(Json::binary(std::move(v))); }

  bool start_object(std::size_t /*size*/) {
    open_container();
    stack_.push_back(place(Json::object()));
    seen_.emplace_back();
    set_bytes_.push_back(0);
    return true;
  }
  bool key(string_t& k) {
    std::uint64_t in_set = kSetNode + text_bytes(k.size());
    charge(text_bytes(k.size()) + in_set);
    set_bytes_.back() += in_set;
    if (!seen_.back().insert(k).second) throw DuplicateKey{k};
    // Known new: appended, not looked up member by member.
    auto& members = static_cast<Json::object_t::Container&>(stack_.back()->get_ref<Json::object_t&>());
    member_ = &append(members, std::move(k), nullptr).second;
    return true;
  }
  bool end_object() {
    used_ -= set_bytes_.back();  // the set goes with its object
    set_bytes_.pop_back();
    seen_.pop_back();
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*size*/) {
    open_container();
    stack_.push_back(place(Json::array()));
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }

  template <class Exception>
  bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& e) {
    error_ = e.what();
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  // Heap chunks as the allocator hands them out: a vector's 24 bytes, a
  // string's 32, a set node's 64, each with its header, rounded up.
  static constexpr std::uint64_t kContainer = 32;
  static constexpr std::uint64_t kString = 48;
  static constexpr std::uint64_t kSetNode = 80;

  // Heap text of a std::string: none within the 15-byte buffer.
  static std::uint64_t text_bytes(std::size_t length) { return length < 16 ? 0 : (length + 1 + 8 + 15) / 16 * 16; }

  void check(std::uint64_t bytes) const {
    if (bytes > max_bytes_) throw OverBudget{};
  }
  void charge(std::uint64_t bytes) {
    used_ += bytes;
    check(used_);
  }

  void open_container() {
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) throw TooDeep{};
    charge(kContainer);
  }

  template <class Vector, class... Args>
  typename Vector::value_type& append(Vector& v, Args&&... args) {
    constexpr std::uint64_t kItem = sizeof(typename Vector::value_type);
    const std::size_t before = v.capacity();
    if (v.size() == before) check(used_ + std::max<std::uint64_t>(1, 2 * before) * kItem);
    v.emplace_back(std::forward<Args>(args)...);
    used_ += (v.capacity() - before) * kItem;
    return v.back();
  }

  bool put(Json v) {
    place(std::move(v));
    return true;
  }

  // The value at its place: the root, the next element of the array open,
  // or the member whose key came last.
  Json* place(Json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& parent = *stack_.back();
    if (parent.is_array()) return &append(parent.get_ref<Json::array_t&>(), std::move(v));
    *member_ = std::move(v);
    return member_;
  }

  Json& root_;
  std::uint64_t max_bytes_;
  std::uint64_t used_ = 0;
  std::vector<Json*> stack_;
  Json* member_ = nullptr;
  std::vector<std::set<std::string>> seen_;
  std::vector<std::uint64_t> set_bytes_;
  std::string error_;
};

std::string strip_library_prefix(std::string message) {
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  if (!message.empty() && message.front() == '[') {
    auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

std::string float_text(double d) {
  Json j = d;
  return j.dump();
}

}  // namespace

Result<Json> parse_json(std::string_view text) { return parse_json(text, std::numeric_limits<std::uint64_t>::max()); }

Result<Json> parse_json(std::string_view text, std::uint64_t max_tree_bytes) {
  Json root;
  TreeBuilder builder(root, max_tree_bytes);
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) return err(strip_library_prefix(builder.error()));
    return root;
  } catch (const DuplicateKey& d) {
    return err(fmt::format("duplicate field `{}`", d.key));
  } catch (const TooDeep&) {
    return err(fmt::format("nesting deeper than {} levels", kMaxJsonDepth));
  } catch (const OverBudget&) {
    return err(std::string(kJsonOverBudget));
  } catch (const Json::exception& e) {
    return err(strip_library_prefix(e.what()));
  }
}

std::string to_compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string to_compact(const JsonOut& value) {
  if (const auto* text = std::get_if<JsonText>(&value)) return text->compact;
  return to_compact(std::get<Json>(value));
}

Json to_tree(const JsonOut& value) {
  if (const auto* tree = std::get_if<Json>(&value)) return *tree;
  return Json::parse(std::get<JsonText>(value).compact);
}

std::string to_pretty(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

std::string shortest_float_text(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(end - buf));  // "-1.25e+02"
  std::string out;
  if (!sci.empty() && sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  auto e_at = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_at))
    if (c != '.') digits += c;
  int exp10 = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
  const int length = static_cast<int>(digits.size());
  const int k = exp10 - (length - 1);  // value = digits x 10^k
  const int kk = length + k;           // where the decimal point falls
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-kk), '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

Json json_number(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

std::string describe_unexpected(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
      return fmt::format("integer `{}`", value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return fmt::format("floating point `{}`", float_text(value.get<double>()));
    case Json::value_t::string:
      return fmt::format("string {}", to_compact(value));
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

std::string invalid_type(const Json& value, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe_unexpected(value), expected);
}

}  // namespace vq
