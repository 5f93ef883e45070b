#pragma once
// Compact JSON written straight to text in one pass, without a document tree:
// byte for byte what to_compact gives for the same values (invalid UTF-8
// replaced as the tree writer does), at a fraction of the allocations. For
// payloads as large as the store (see bench/README.md, "Tasks").
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record_fields.hpp"
#include "base/utf8.hpp"

namespace vq {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& out) : out_(out) {}

  void key(std::string_view k) {
    element();
    out_ += '"';
    out_.append(k);
    out_.append("\":");
  }
  void open(char c) {
    out_ += c;
    first_ = true;
  }
  void close(char c) {
    out_ += c;
    first_ = false;
  }
  void element() {
    if (!first_) out_ += ',';
    first_ = false;
  }

  void value(std::string_view s) { escaped(s); }
  void value(std::int64_t v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, static_cast<size_t>(end - buf));
  }
  void value(bool v) { out_.append(v ? "true" : "false"); }
  template <class T>
  void value(const std::optional<T>& v) {
    if (v)
      value(*v);
    else
      out_.append("null");
  }
  template <class T>
  void value(const std::vector<T>& items) {
    open('[');
    for (const auto& item : items) {
      element();
      value(item);
    }
    close(']');
  }
  // A record's object, its keys in field order.
  template <FieldRecord R>
  void value(const R& record) {
    open('{');
    for_each_field<R>([&](auto, const auto& f) { field(f.name, record.*(f.member)); });
    close('}');
  }
  template <class T>
  void field(std::string_view k, const T& v) {
    key(k);
    value(v);
  }

 private:
  // Runs of characters that need no escape go out in one append each.
  void escaped(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    size_t run = 0, i = 0;  // s[run, i) goes out as it is
    auto flush = [&] { out_.append(s.data() + run, i - run); };
    while (i < s.size()) {
      auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x80) {
        const auto sequence = read_utf8_sequence(s, i);
        if (!sequence.valid) {
          // One replacement for a lead byte and the continuation bytes that
          // could still have followed it, as the tree writer replaces them.
          flush();
          out_.append("\xEF\xBF\xBD");
          run = i + sequence.length;
        }
        i += sequence.length;
        continue;
      }
      if (c >= 0x20 && c != '"' && c != '\\') {
        ++i;
        continue;
      }
      flush();
      switch (c) {
        case '"':
          out_.append("\\\"");
          break;
        case '\\':
          out_.append("\\\\");
          break;
        case '\b':
          out_.append("\\b");
          break;
        case '\t':
          out_.append("\\t");
          break;
        case '\n':
          out_.append("\\n");
          break;
        case '\f':
          out_.append("\\f");
          break;
        case '\r':
          out_.append("\\r");
          break;
        default:
          out_.append("\\u00");
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
      }
      run = ++i;
    }
    flush();
    out_ += '"';
  }

  std::string& out_;
  bool first_ = true;
};

}  // namespace vq
