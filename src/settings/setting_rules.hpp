#pragma once
// How a stored settings value becomes its member on load. A rule is handed the
// member at its default and the row's JSON (a discarded value when the row is
// not JSON) and keeps the default for anything it cannot use. The record's
// field list (settings_record.hpp) names the rule of each key.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace vq {

struct NoteWin;

template <class T>
using LoadRule = void (*)(T& member, const Json& stored);

namespace load_rule {

void text(std::string& member, const Json& v);
void flag(bool& member, const Json& v);
// Finite and within 10000 of zero, else the default.
void position(double& member, const Json& v);
// Any number, clamped to 0.1–1.
void opacity(double& member, const Json& v);
void hhmm(std::string& member, const Json& v);
// Normalised; a text that does not parse keeps the default.
void hotkey(std::string& member, const Json& v);
// Anything that is not a known scope is "all".
void note_scope(std::string& member, const Json& v);
// Any text; anything else is none.
void anchor_date(std::optional<std::string>& member, const Json& v);
// A list of texts, the unknown categories left out.
void focus_categories(std::vector<std::string>& member, const Json& v);
// The cleaned list; a list with one unreadable record is empty.
void note_windows(std::vector<NoteWin>& member, const Json& v);
// Four numbers, each clamped to 0–160.
void decor_margins(std::vector<double>& member, const Json& v);

// One of `Options`, exactly.
template <const auto& Options>
void one_of(std::string& member, const Json& v) {
  if (v.is_string() && std::find(Options.begin(), Options.end(), v.get_ref<const std::string&>()) != Options.end())
    member = v.get<std::string>();
}

}  // namespace load_rule

inline constexpr std::array<std::string_view, 3> kParkedEdges{"right", "left", "none"};
inline constexpr std::array<std::string_view, 3> kNavPages{"list", "matrix", "calendar"};
inline constexpr std::array<std::string_view, 8> kLanguageSettings{"zh", "en", "de", "ja", "fr", "es", "ko", "system"};

std::string normalize_note_scope(std::string_view scope);
std::vector<NoteWin> sanitize_note_windows(const std::vector<NoteWin>& notes);
std::vector<double> clamp_decor_margins(const std::vector<double>& margins);

}  // namespace vq
