#pragma once
// Shortcut texts such as "alt+q" or "ctrl+shift+m": normalising, parsing,
// validation with fallback and the display form.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vq {

enum HotkeyModifier : unsigned {
  kModCtrl = 1,
  kModAlt = 2,
  kModShift = 4,
  kModSuper = 8,
};

// A parsed shortcut: a modifier set and one key by its W3C code name ("KeyQ").
struct Shortcut {
  unsigned modifiers = 0;
  std::string code;
  auto operator<=>(const Shortcut&) const = default;
  // "alt+KeyQ": modifiers in a fixed order, then the code.
  std::string canonical() const;
};

struct ShortcutHash {
  size_t operator()(const Shortcut& s) const;
};

// Every white-space character removed, the rest lower-cased.
std::string normalize_hotkey(std::string_view text);
// Order and case of tokens do not matter; empty tokens and a second key fail.
std::optional<Shortcut> parse_hotkey(std::string_view text);
// The normalised text when it parses, else the fallback unchanged.
std::string sanitize_hotkey(std::string_view text, std::string_view fallback);
// Display form: "alt+shift+up" -> "Alt+Shift+↑".
std::string accelerator_text(std::string_view text);

}  // namespace vq
