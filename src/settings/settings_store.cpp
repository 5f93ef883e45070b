#include "settings/settings_store.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>

#include "base/hhmm.hpp"
#include "base/hotkey_text.hpp"

namespace vq {

namespace {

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

constexpr std::array<std::string_view, 38> kWhitelist{
    "dock",          "opacity",        "autostart",       "notifications_enabled", "wake_missed_alert",
    "sound_enabled", "theme",          "focus_high_only", "focus_categories",      "dnd_enabled",
    "dnd_start",     "dnd_end",        "collapse_overdue", "pos_x",                "pos_y",
    "parked_edge",   "locked",         "note_x",          "note_y",                "note_visible",
    "note_anchor_date", "note_scope",  "note_windows",    "nav_page",              "nav_collapsed",
    "detail_pinned", "win_pinned",     "exp_w",           "exp_h",                 "focus_h",
    "hotkey_toggle", "hotkey_new",     "hotkey_quick",    "hotkey_fragments",      "hotkey_search",
    "shell_menu",    "decor_margins",  "language"};

bool position_ok(double v) { return std::isfinite(v) && std::fabs(v) <= 10000; }

bool one_of(const std::string& v, std::initializer_list<std::string_view> allowed) {
  return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

struct LoadState {
  AppSettings s;
  std::optional<bool> detail_collapsed;
  bool saw_detail_pinned = false;
};

using Rule = std::function<void(LoadState&, const Json&)>;

Rule text_rule(std::string AppSettings::*field) {
  return [field](LoadState& st, const Json& v) {
    if (v.is_string()) st.s.*field = v.get<std::string>();
  };
}
Rule flag_rule(bool AppSettings::*field) {
  return [field](LoadState& st, const Json& v) {
    if (v.is_boolean()) st.s.*field = v.get<bool>();
  };
}
Rule position_rule(double AppSettings::*field) {
  return [field](LoadState& st, const Json& v) {
    if (v.is_number() && position_ok(v.get<double>())) st.s.*field = v.get<double>();
  };
}
Rule choice_rule(std::string AppSettings::*field, std::initializer_list<std::string_view> allowed) {
  std::vector<std::string> options(allowed.begin(), allowed.end());
  return [field, options](LoadState& st, const Json& v) {
    if (v.is_string() && std::find(options.begin(), options.end(), v.get<std::string>()) != options.end())
      st.s.*field = v.get<std::string>();
  };
}
Rule hhmm_rule(std::string AppSettings::*field) {
  return [field](LoadState& st, const Json& v) {
    if (v.is_string() && validate_hhmm(v.get<std::string>())) st.s.*field = v.get<std::string>();
  };
}
Rule hotkey_rule(std::string AppSettings::*field) {
  return [field](LoadState& st, const Json& v) {
    std::string text = v.is_string() ? v.get<std::string>() : std::string();
    st.s.*field = sanitize_hotkey(text, st.s.*field);
  };
}

const std::unordered_map<std::string_view, Rule>& rules() {
  static const std::unordered_map<std::string_view, Rule> table = [] {
    std::unordered_map<std::string_view, Rule> t;
    t["dock"] = text_rule(&AppSettings::dock);
    t["theme"] = text_rule(&AppSettings::theme);
    for (auto [key, field] : std::initializer_list<std::pair<std::string_view, bool AppSettings::*>>{
             {"autostart", &AppSettings::autostart},
             {"notifications_enabled", &AppSettings::notifications_enabled},
             {"wake_missed_alert", &AppSettings::wake_missed_alert},
             {"sound_enabled", &AppSettings::sound_enabled},
             {"focus_high_only", &AppSettings::focus_high_only},
             {"dnd_enabled", &AppSettings::dnd_enabled},
             {"collapse_overdue", &AppSettings::collapse_overdue},
             {"locked", &AppSettings::locked},
             {"note_visible", &AppSettings::note_visible},
             {"nav_collapsed", &AppSettings::nav_collapsed},
             {"win_pinned", &AppSettings::win_pinned},
             {"shell_menu", &AppSettings::shell_menu}})
      t[key] = flag_rule(field);
    t["detail_pinned"] = [](LoadState& st, const Json& v) {
      if (v.is_boolean()) st.s.detail_pinned = v.get<bool>();
    };
    for (auto [key, field] : std::initializer_list<std::pair<std::string_view, double AppSettings::*>>{
             {"pos_x", &AppSettings::pos_x},
             {"pos_y", &AppSettings::pos_y},
             {"note_x", &AppSettings::note_x},
             {"note_y", &AppSettings::note_y},
             {"exp_w", &AppSettings::exp_w},
             {"exp_h", &AppSettings::exp_h},
             {"focus_h", &AppSettings::focus_h}})
      t[key] = position_rule(field);
    t["opacity"] = [](LoadState& st, const Json& v) {
      if (v.is_number()) st.s.opacity = std::clamp(v.get<double>(), 0.1, 1.0);
    };
    t["dnd_start"] = hhmm_rule(&AppSettings::dnd_start);
    t["dnd_end"] = hhmm_rule(&AppSettings::dnd_end);
    t["parked_edge"] = choice_rule(&AppSettings::parked_edge, {"right", "left", "none"});
    t["nav_page"] = choice_rule(&AppSettings::nav_page, {"list", "matrix", "calendar"});
    t["language"] = choice_rule(&AppSettings::language, {"zh", "en", "de", "ja", "fr", "es", "ko", "system"});
    t["note_scope"] = [](LoadState& st, const Json& v) {
      st.s.note_scope = normalize_note_scope(v.is_string() ? v.get<std::string>() : std::string());
    };
    t["note_anchor_date"] = [](LoadState& st, const Json& v) {
      st.s.note_anchor_date = v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
    };
    t["hotkey_toggle"] = hotkey_rule(&AppSettings::hotkey_toggle);
    t["hotkey_new"] = hotkey_rule(&AppSettings::hotkey_new);
    t["hotkey_quick"] = hotkey_rule(&AppSettings::hotkey_quick);
    t["hotkey_fragments"] = hotkey_rule(&AppSettings::hotkey_fragments);
    t["hotkey_search"] = hotkey_rule(&AppSettings::hotkey_search);
    t["focus_categories"] = [](LoadState& st, const Json& v) {
      if (auto list = as_texts_if(v)) st.s.focus_categories = std::move(*list);
    };
    t["note_windows"] = [](LoadState& st, const Json& v) {
      auto notes = note_windows_from_json(v);
      st.s.note_windows = notes ? sanitize_note_windows(notes.value()) : std::vector<NoteWin>{};
    };
    t["decor_margins"] = [](LoadState& st, const Json& v) {
      if (!v.is_array() || v.size() != 4) return;
      std::vector<double> m;
      for (const auto& x : v) {
        if (!x.is_number()) return;
        m.push_back(x.get<double>());
      }
      st.s.decor_margins = clamp_decor_margins(m);
    };
    return t;
  }();
  return table;
}

}  // namespace


std::string normalize_note_scope(std::string_view scope) {
  if (scope == "all" || scope == "cat:work" || scope == "cat:personal" || scope == "cat:other")
    return std::string(scope);
  constexpr std::string_view kFolder = "folder:";
  if (scope.substr(0, kFolder.size()) == kFolder) {
    std::string_view digits = scope.substr(kFolder.size());
    std::string_view body = digits;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    bool all_digits = !body.empty() && std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (all_digits) {
      std::int64_t value = 0;
      // from_chars takes no "+": parse the unsigned body and apply the sign by hand.
      std::string signed_text(digits[0] == '+' ? digits.substr(1) : digits);
      auto res = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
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
    if (l.size() != 6 || l.compare(0, 5, "note-") != 0 || l[5] < '1' || l[5] > '5') continue;
    if (!seen.insert(l).second) continue;
    NoteWin n = in;
    if (!position_ok(n.x)) n.x = -1;
    if (!position_ok(n.y)) n.y = -1;
    if (n.w > 0 && n.h > 0) {
      n.w = 240;
      n.h = std::clamp(n.h, 170.0, 640.0);
    } else {
      n.w = -1;
      n.h = -1;
    }
    n.scope = normalize_note_scope(n.scope);
    if (n.anchor_date) {
      const auto& a = *n.anchor_date;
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

std::vector<double> clamp_decor_margins(const std::vector<double>& margins) {
  std::vector<double> out;
  for (double m : margins) out.push_back(std::min(160.0, std::max(0.0, m)));
  return out;
}

namespace {

using SettingsRow = std::pair<std::string, std::string>;

// The rows that could be read, and the error that ended the reading early, if
// one did. A table that cannot be queried at all gives the plain defaults.
struct StoredRows {
  std::vector<SettingsRow> rows;
  bool queried = false;
  std::optional<std::string> failure;
};

StoredRows read_rows(Database& db) {
  StoredRows out;
  auto stmt = db.prepare("SELECT key, value FROM settings");
  if (!stmt) {
    out.failure = stmt.error();
    return out;
  }
  out.queried = true;
  for (;;) {
    auto row = stmt->step();
    if (!row) out.failure = row.error();
    if (!row || !row.value()) break;
    if (!stmt->is_text(0) || !stmt->is_text(1)) continue;
    out.rows.emplace_back(stmt->text(0), stmt->text(1));
  }
  return out;
}

AppSettings settings_from_rows(const std::vector<SettingsRow>& rows) {
  LoadState st;
  for (const auto& [key, text] : rows) {
    if (key == "detail_pinned") st.saw_detail_pinned = true;
    auto parsed = parse_json(text);
    if (key == "detail_collapsed") {
      if (parsed && parsed->is_boolean()) st.detail_collapsed = parsed->get<bool>();
      continue;
    }
    auto rule = rules().find(key);
    if (rule == rules().end()) continue;
    // A value that is not JSON at all (or nested too deep to read) reads
    // like a value of the wrong type.
    rule->second(st, parsed ? parsed.value() : Json(Json::value_t::discarded));
  }
  auto& s = st.s;
  if (st.detail_collapsed && !st.saw_detail_pinned) s.detail_pinned = !*st.detail_collapsed;
  std::erase_if(s.focus_categories, [](const std::string& c) { return !one_of(c, {"work", "personal", "other"}); });
  if (s.note_windows.empty()) {
    s.note_windows.push_back(NoteWin{"note-1", s.note_x, s.note_y, -1, -1, s.note_scope, s.note_anchor_date,
                                     s.note_visible});
  }
  return s;
}

AppSettings settings_from(const StoredRows& stored) {
  return stored.queried ? settings_from_rows(stored.rows) : AppSettings{};
}

// Writes inside the transaction; the guard rolls back when it is not committed.
Status write_patch_rows(Database& db, const Json& patch) {
  auto tx = Transaction::begin(db, "BEGIN DEFERRED");
  if (!tx) return tx.take_error();
  if (patch.is_object()) {
    for (auto key : kWhitelist) {
      auto it = patch.find(key);
      if (it == patch.end()) continue;
      auto stmt = db.prepare_cached(kSettingsUpsertSql);
      if (!stmt) return stmt.take_error();
      VQ_TRY(stmt->bind(1, key).bind(2, to_compact(*it)).run());
    }
  }
  return tx->commit();
}

}  // namespace

AppSettings load_settings(Database& db) { return settings_from(read_rows(db)); }

Result<AppSettings> load_settings_complete(Database& db) {
  StoredRows stored = read_rows(db);
  if (stored.failure) return err(*stored.failure);
  return settings_from(stored);
}

AppSettings preview_settings_patch(Database& db, const Json& patch) {
  StoredRows stored = read_rows(db);
  if (patch.is_object() && stored.queried) {
    for (auto key : kWhitelist) {
      auto it = patch.find(key);
      if (it == patch.end()) continue;
      std::string text = to_compact(*it);
      auto row = std::find_if(stored.rows.begin(), stored.rows.end(), [&](const auto& r) { return r.first == key; });
      if (row != stored.rows.end()) row->second = std::move(text);
      else stored.rows.emplace_back(std::string(key), std::move(text));
    }
  }
  return settings_from(stored);
}

std::vector<NoteWin> stored_note_windows(Database& db) {
  for (const auto& [key, text] : read_rows(db).rows) {
    if (key != "note_windows") continue;
    auto parsed = parse_json(text);
    if (!parsed) return {};
    auto notes = note_windows_from_json(parsed.value());
    return notes ? sanitize_note_windows(notes.value()) : std::vector<NoteWin>{};
  }
  return {};
}

Result<AppSettings> write_settings_patch(Database& db, const Json& patch) {
  VQ_TRY(write_patch_rows(db, patch));
  return load_settings(db);
}

}  // namespace vq
