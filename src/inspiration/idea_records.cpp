/*
 * Converts idea records between their C++ types and JSON. Most conversions hand over to the
 * generic record helpers after checking the outer shape, while tags have their own pair of
 * functions, because they are stored as JSON text in one database column.
 */
#include "inspiration/idea_records.hpp"

#include <utility>

#include "base/record_json.hpp"

namespace vq {

// Anything but an object is refused here, before the generic reader sees it.
Result<LinkInput> LinkInput::from_json(const Json& v) {
  if (!v.is_object()) return err(invalid_type(v, "struct LinkInput"));
  return read_record_json<LinkInput>(v);
}

Result<TaskLinkMaterial> TaskLinkMaterial::from_json(const Json& v) {
  // An array of exactly two elements is let through to the reader as well as other shapes, which
  // it judges itself.
  if (v.is_array() && v.size() != 2)
    return err(fmt::format("invalid length {}, expected struct TaskLinkMaterial with 2 elements", v.size()));
  return read_record_json<TaskLinkMaterial>(v);
}

std::string tags_to_json(const std::vector<std::string>& tags) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    for (char ch : tags[i]) {
      // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could turn negative
      // and be escaped as control characters.
      auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          // The two hex digits come from the high and low half of the byte, so 0x1f ends in 001f.
          // Other bytes, UTF-8 included, are copied unchanged.
          if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
          } else {
            out += ch;
          }
      }
    }
    out += '"';
  }
  out += ']';
  return out;
}

std::vector<std::string> parse_tags_json(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed || !parsed->is_array()) return {};
  std::vector<std::string> tags;
  tags.reserve(parsed->size());
  for (const auto& item : *parsed) {
    // One item that is not a string discards the whole list instead of returning part of it.
    if (!item.is_string()) return {};
    tags.push_back(item.get<std::string>());
  }
  return tags;
}

void to_json(Json& j, const Attachment& a) { write_record_json<Attachment>(j, a); }
void to_json(Json& j, Attachment&& a) { write_record_json<Attachment>(j, std::move(a)); }
void to_json(Json& j, const Idea& idea) { write_record_json<Idea>(j, idea); }
void to_json(Json& j, Idea&& idea) { write_record_json<Idea>(j, std::move(idea)); }
void to_json(Json& j, const TaskLinkMaterial& link) { write_record_json<TaskLinkMaterial>(j, link); }

Result<std::vector<Idea>> read_ideas_json(const Json& v) {
  // Null counts as an empty list, not as an error.
  if (v.is_null()) return std::vector<Idea>{};
  return read_record_list_json<Idea>(v);
}

}  // namespace vq
