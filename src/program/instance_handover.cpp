/*
 * Turns a launch's working directory and arguments into one byte string and back, and picks the
 * idea files out of an argument list. Encoder and decoder must agree on the first field and on the
 * order after it.
 */
#include "program/instance_handover.hpp"

#include <algorithm>

namespace vq {
namespace {
constexpr std::string_view kMagic = "velquist-handover/1";
constexpr std::string_view kIdeaAdd = "--idea-add";
}  // namespace

std::string encode_handover(const HandOver& handover) {
  std::string out;
  // Every field gets its NUL, the last and empty ones too; a field holding a NUL itself would come
  // back as two.
  auto field = [&out](std::string_view f) {
    out.append(f);
    out.push_back('\0');
  };
  field(kMagic);
  field(handover.cwd);
  for (const auto& a : handover.args) field(a);
  return out;
}

Result<HandOver> decode_handover(std::string_view bytes) {
  // With a NUL guaranteed at the end, the `find` below always succeeds.
  if (bytes.empty() || bytes.back() != '\0') return err("hand-over message cut short");
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    fields.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // The marker and the directory are required; arguments may be absent.
  if (fields.size() < 2 || fields[0] != kMagic) return err("not a hand-over message");
  HandOver h;
  h.cwd = std::string(fields[1]);
  for (size_t i = 2; i < fields.size(); ++i) h.args.emplace_back(fields[i]);
  return h;
}

bool has_idea_add(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), kIdeaAdd) != args.end();
}

std::vector<std::string> args_after_idea_add(const std::vector<std::string>& args) {
  auto first = std::find(args.begin(), args.end(), kIdeaAdd);
  std::vector<std::string> out;
  if (first == args.end()) return out;
  // {"velquist", "--idea-add", "a", "--idea-add", "b"} gives {"a", "b"}.
  for (auto it = std::next(first); it != args.end(); ++it)
    if (*it != kIdeaAdd) out.push_back(*it);
  return out;
}

}  // namespace vq
