/*
 * Turns typed shortcut text into a modifier set plus a W3C key code, and separately into display
 * text. Parsing normalises first, then splits at "+" and looks up each token as a modifier or in a
 * key table built once. The display form skips normalising and parsing, so it also accepts text
 * that names no known key.
 */
#include "base/hotkey_text.hpp"

#include <array>
#include <cctype>
#include <functional>
#include <unordered_map>
#include <vector>

#include "base/utf8.hpp"

namespace vq {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Lower-cased key name -> W3C code name.
const std::unordered_map<std::string, std::string>& key_names() {
  static const auto table = [] {
    std::unordered_map<std::string, std::string> t;
    // Keys are stored in lower case because normalised tokens are looked up as they stand: "KeyA"
    // is stored as "keya". On a duplicate name, emplace keeps the first entry.
    auto add = [&t](std::string_view name, std::string_view code) { t.emplace(lower_ascii(name), std::string(code)); };
    for (char c = 'a'; c <= 'z'; ++c) {
      std::string code = std::string("Key") + static_cast<char>(std::toupper(c));
      add(std::string(1, c), code);
      add(code, code);
    }
    for (char c = '0'; c <= '9'; ++c) {
      std::string digit(1, c);
      add(digit, "Digit" + digit);
      add("Digit" + digit, "Digit" + digit);
      add("num" + digit, "Numpad" + digit);
      add("Numpad" + digit, "Numpad" + digit);
    }
    for (int i = 1; i <= 24; ++i) add("F" + std::to_string(i), "F" + std::to_string(i));
    const std::array<std::pair<const char*, const char*>, 30> shorts{{
        {"space", "Space"},
        {"tab", "Tab"},
        {"enter", "Enter"},
        {"backspace", "Backspace"},
        {"delete", "Delete"},
        {"insert", "Insert"},
        {"home", "Home"},
        {"end", "End"},
        {"pageup", "PageUp"},
        {"pagedown", "PageDown"},
        {"up", "ArrowUp"},
        {"down", "ArrowDown"},
        {"left", "ArrowLeft"},
        {"right", "ArrowRight"},
        {"minus", "Minus"},
        {"equal", "Equal"},
        {"comma", "Comma"},
        {"period", "Period"},
        {"slash", "Slash"},
        {"backslash", "Backslash"},
        {"semicolon", "Semicolon"},
        {"quote", "Quote"},
        {"backquote", "Backquote"},
        {"bracketleft", "BracketLeft"},
        {"bracketright", "BracketRight"},
        {"printscreen", "PrintScreen"},
        {"escape", "Escape"},
        {"esc", "Escape"},
        {"capslock", "CapsLock"},
        {"numlock", "NumLock"},
    }};
    for (auto [name, code] : shorts) add(name, code);
    // Code names with no short form above, or whose short form differs, such as "up" for
    // "ArrowUp", are accepted under their own name.
    for (const char* code :
         {"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "NumpadAdd", "NumpadSubtract", "NumpadMultiply",
          "NumpadDivide", "NumpadDecimal", "NumpadEnter", "ScrollLock", "Pause", "ContextMenu", "IntlBackslash"})
      add(code, code);
    return t;
  }();
  return table;
}

// Compares exactly, so the token must already be lower-cased. Synonyms share a bit, which makes
// "control+m" and "ctrl+m" parse to equal shortcuts.
std::optional<unsigned> modifier_of(const std::string& token) {
  if (token == "ctrl" || token == "control") return kModCtrl;
  if (token == "alt" || token == "option") return kModAlt;
  if (token == "shift") return kModShift;
  if (token == "super" || token == "cmd" || token == "command") return kModSuper;
  return std::nullopt;
}

}  // namespace

// The order of the tests fixes the order of the text: both "shift+ctrl+m" and "control+shift+m"
// parse to a shortcut that gives "ctrl+shift+KeyM".
std::string Shortcut::canonical() const {
  std::string out;
  if (modifiers & kModCtrl) out += "ctrl+";
  if (modifiers & kModAlt) out += "alt+";
  if (modifiers & kModShift) out += "shift+";
  if (modifiers & kModSuper) out += "super+";
  return out + code;
}

// Uses the same two fields that equality compares, so equal shortcuts hash alike.
size_t ShortcutHash::operator()(const Shortcut& s) const { return std::hash<std::string>{}(s.code) * 31 + s.modifiers; }

std::string normalize_hotkey(std::string_view text) {
  // Shortcut names are ASCII; other letters are kept as they are and then fail to parse.
  std::u32string kept;
  // Decoding to code points lets the white-space test see whole characters, not single bytes of a
  // longer sequence.
  for (char32_t c : decode_utf8_lossy(text)) {
    if (is_white_space(c)) continue;
    kept.push_back(c < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c))) : c);
  }
  return encode_utf8(kept);
}

// "Ctrl + Shift + M" becomes "ctrl+shift+m"; the modifiers add up to 1 | 4 = 5 and "m" gives
// "KeyM".
std::optional<Shortcut> parse_hotkey(std::string_view text) {
  std::string norm = normalize_hotkey(text);
  if (norm.empty()) return std::nullopt;
  Shortcut sc;
  bool have_key = false;
  size_t start = 0;
  for (;;) {
    size_t plus = norm.find('+', start);
    std::string token = norm.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    // Rejects "+a", "a+" and "ctrl++a"; the plus key therefore can't be written as a bare "+".
    if (token.empty()) return std::nullopt;
    if (auto mod = modifier_of(token)) {
      // A repeated modifier sets the same bit again and is accepted, unlike a second key.
      sc.modifiers |= *mod;
    } else {
      auto it = key_names().find(token);
      if (it == key_names().end() || have_key) return std::nullopt;
      sc.code = it->second;
      have_key = true;
    }
    // Tested after the token is handled, so the last one, with no "+" behind it, still counts.
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  // Modifiers alone, such as "ctrl+alt", are not a shortcut.
  if (!have_key) return std::nullopt;
  return sc;
}

std::string sanitize_hotkey(std::string_view text, std::string_view fallback) {
  std::string norm = normalize_hotkey(text);
  // Returns the normalised text, not the canonical form: " Alt + Q " gives "alt+q". The fallback
  // is not parsed, so the caller must supply one that is valid.
  if (parse_hotkey(norm)) return norm;
  return std::string(fallback);
}

std::string accelerator_text(std::string_view text) {
  // The views point at string literals, which live as long as this static map.
  static const std::unordered_map<std::string_view, std::string_view> names{
      {"ctrl", "Ctrl"}, {"control", "Ctrl"}, {"alt", "Alt"},
      {"altgr", "Alt"}, {"option", "Alt"},   {"shift", "Shift"},
      {"win", "Win"},   {"cmd", "Win"},      {"meta", "Win"},
      {"super", "Win"}, {"command", "Win"},  {"space", "Space"},
      {"tab", "Tab"},   {"enter", "Enter"},  {"return", "Enter"},
      {"esc", "Esc"},   {"escape", "Esc"},   {"backspace", "Backspace"},
      {"up", "↑"},      {"down", "↓"},       {"left", "←"},
      {"right", "→"}};
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t plus = text.find('+', start);
    std::string_view piece = text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    // Empty pieces are dropped rather than refused, so "alt++q" shows as "Alt+Q".
    if (!piece.empty()) {
      if (!out.empty()) out.push_back('+');
      auto it = names.find(piece);
      if (it != names.end()) {
        out += it->second;
      } else {
        // A piece outside the table has its first byte upper-cased and the rest kept: "f5" becomes
        // "F5", "pageup" becomes "Pageup". The cast to unsigned char is needed because toupper is
        // undefined for negative values.
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0]))));
        out.append(piece.substr(1));
      }
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return out;
}

}  // namespace vq
