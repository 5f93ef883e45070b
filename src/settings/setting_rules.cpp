/*
 * Checks and repairs stored JSON values before they reach the settings. Plain rules assign only
 * after a type test, so a mismatch leaves the member alone, while scopes, anchor dates and note
 * windows are overwritten with a fallback. List rules fill a separate vector and assign it last,
 * so a bad element cannot leave a half-filled member. Scope cleaning is shared by the single-note
 * rule and the note list.
 */
#include "settings/setting_rules.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

#include "base/hhmm.hpp"
#include "base/hotkey_text.hpp"
#include "settings/settings_record.hpp"

namespace vq {
namespace {

// Both bounds are inclusive: -10000 passes, 10000.5 does not.
bool position_ok(double v) { return std::isfinite(v) && std::fabs(v) <= 10000; }

// A JSON array of strings, or nothing.
std::optional<std::vector<std::string>> as_texts_if(const Json& v) {
  if (!v.is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& x : v) {
    if (!x.is_string()) return std::nullopt;
    out.push_back(x.get<std::string>());
  }
  return out;
}

}  // namespace

namespace load_rule {

void text(std::string& member, const Json& v) {
  if (v.is_string()) member = v.get<std::string>();
}

void flag(bool& member, const Json& v) {
  if (v.is_boolean()) member = v.get<bool>();
}

void position(double& member, const Json& v) {
  if (v.is_number() && position_ok(v.get<double>())) member = v.get<double>();
}

void opacity(double& member, const Json& v) {
  if (v.is_number()) member = std::clamp(v.get<double>(), 0.1, 1.0);
}

void hhmm(std::string& member, const Json& v) {
  if (v.is_string() && validate_hhmm(v.get_ref<const std::string&>())) member = v.get<std::string>();
}

void hotkey(std::string& member, const Json& v) {
  // A value that is not a string is handed on as empty text, with the member's present value as
  // the fallback.
  std::string text = v.is_string() ? v.get<std::string>() : std::string();
  member = sanitize_hotkey(text, member);
}

void note_scope(std::string& member, const Json& v) {
  member = normalize_note_scope(v.is_string() ? v.get_ref<const std::string&>() : std::string_view());
}

void anchor_date(std::optional<std::string>& member, const Json& v) {
  member = v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
}

void focus_categories(std::vector<std::string>& member, const Json& v) {
  auto list = as_texts_if(v);
  if (!list) return;
  // Order and duplicates survive. A list of unknown names alone gives an empty list, not the
  // default.
  std::erase_if(*list, [](const std::string& c) { return c != "work" && c != "personal" && c != "other"; });
  member = std::move(*list);
}

void note_windows(std::vector<NoteWin>& member, const Json& v) {
  auto notes = note_windows_from_json(v);
  member = notes ? sanitize_note_windows(notes.value()) : std::vector<NoteWin>{};
}

void decor_margins(std::vector<double>& member, const Json& v) {
  if (!v.is_array() || v.size() != 4) return;
  std::vector<double> m;
  for (const auto& x : v) {
    if (!x.is_number()) return;
    m.push_back(x.get<double>());
  }
  member = clamp_decor_margins(m);
}

}  // namespace load_rule

std::string normalize_note_scope(std::string_view scope) {
  if (scope == "all" || scope == "cat:work" || scope == "cat:personal" || scope == "cat:other")
    return std::string(scope);
  constexpr std::string_view kFolder = "folder:";
  // substr shortens its count at the end of the text, so a scope shorter than the prefix just
  // compares unequal.
  if (scope.substr(0, kFolder.size()) == kFolder) {
    std::string_view digits = scope.substr(kFolder.size());
    std::string_view body = digits;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    bool all_digits =
        !body.empty() && std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A non-empty body also guarantees that digits[0] exists. "folder:" and "folder:-" stop here.
    if (all_digits) {
      std::int64_t value = 0;
      // from_chars takes no "+": parse the unsigned body and apply the sign by hand.
      std::string signed_text(digits[0] == '+' ? digits.substr(1) : digits);
      auto res = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
      // The number must fit in 64 signed bits: "folder:9223372036854775808" is one too large and
      // becomes "all". A valid scope is returned as written, so "folder:+7" keeps its plus.
      if (res.ec == std::errc() && res.ptr == signed_text.data() + signed_text.size()) return std::string(scope);
    }
  }
  return "all";
}

std::vector<NoteWin> sanitize_note_windows(const std::vector<NoteWin>& notes) {
  std::vector<NoteWin> out;
  std::set<std::string> seen;
  for (const auto& in : notes) {
    if (out.size() >= 5) break;
    const auto& l = in.label;
    // "note-3" passes; "note-6" and "note-10" are dropped.
    if (l.size() != 6 || l.compare(0, 5, "note-") != 0 || l[5] < '1' || l[5] > '5') continue;
    // The first record with a label wins; later ones are skipped.
    if (!seen.insert(l).second) continue;
    NoteWin n = in;
    if (!position_ok(n.x)) n.x = -1;
    if (!position_ok(n.y)) n.y = -1;
    // Height is clamped only when both sizes are positive, and width is then fixed: 300 by 100
    // becomes 240 by 170. If either is zero or negative, both become -1.
    if (n.w > 0 && n.h > 0) {
      n.w = 240;
      n.h = std::clamp(n.h, 170.0, 640.0);
    } else {
      n.w = -1;
      n.h = -1;
    }
    n.scope = normalize_note_scope(n.scope);
    if (n.anchor_date) {
      // This refers to the text inside n.anchor_date, so it must not be read after the assignment
      // or reset below.
      const auto& a = *n.anchor_date;
      // Only the shape is tested, four digits, two and two with dashes between; month and day
      // ranges are not.
      bool date_shape = a.size() == 10 && a[4] == '-' && a[7] == '-';
      for (size_t i = 0; date_shape && i < 10; ++i)
        if (i != 4 && i != 7 && (a[i] < '0' || a[i] > '9')) date_shape = false;
      if (date_shape) {
      } else if (a == "none" || a == "all") {
        n.anchor_date = "all";
      } else {
        n.anchor_date.reset();
      }
    }
    out.push_back(std::move(n));
  }
  return out;
}

// Keeps the number of values it is given; the load rule checks for four. -5 becomes 0 and 200
// becomes 160.
std::vector<double> clamp_decor_margins(const std::vector<double>& margins) {
  std::vector<double> out;
  for (double m : margins) out.push_back(std::min(160.0, std::max(0.0, m)));
  return out;
}

}  // namespace vq
