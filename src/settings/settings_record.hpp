#pragma once
// AppSettings: every user preference, declared once. Each member has its
// entry in the field list below (key, load rule); from that list come the
// keys update_settings stores, the load, the JSON writer, the backup reader
// and the pages' AppSettings type and defaults (the contract). A member left
// out of the list does not build.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.hpp"
#include "base/record_fields.hpp"
#include "base/result.hpp"
#include "settings/setting_rules.hpp"

namespace vq {

struct NoteWin {
  std::string label;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  std::string scope = "all";
  std::optional<std::string> anchor_date;
  bool visible = false;
};

template <>
struct RecordFields<NoteWin> {
  static constexpr std::string_view name = "NoteWin";
  static constexpr auto fields =
      std::make_tuple(field("label", &NoteWin::label, kRequired), field("x", &NoteWin::x, kNullDefault),
                      field("y", &NoteWin::y, kNullDefault), field("w", &NoteWin::w, kNullDefault),
                      field("h", &NoteWin::h, kNullDefault), field("scope", &NoteWin::scope, kNullDefault),
                      field("anchor_date", &NoteWin::anchor_date), field("visible", &NoteWin::visible, kNullDefault));
};
static_assert(lists_every_member<NoteWin>);

// The defaults are the members' initialisers.
struct AppSettings {
  std::string dock = "right";
  double opacity = 0.6;
  bool autostart = false;
  bool notifications_enabled = true;
  bool wake_missed_alert = true;
  bool sound_enabled = true;
  std::string theme = "system";
  bool focus_high_only = false;
  std::vector<std::string> focus_categories{"work", "personal", "other"};
  bool dnd_enabled = false;
  std::string dnd_start = "22:00";
  std::string dnd_end = "07:00";
  bool collapse_overdue = true;
  double pos_x = -1;
  double pos_y = -1;
  std::string parked_edge = "none";
  bool locked = false;
  double note_x = -1;
  double note_y = -1;
  bool note_visible = false;
  std::string note_scope = "all";
  std::optional<std::string> note_anchor_date;
  std::vector<NoteWin> note_windows;
  double exp_w = -1;
  double exp_h = -1;
  double focus_h = -1;
  std::string nav_page = "calendar";
  bool nav_collapsed = false;
  bool detail_pinned = false;
  bool win_pinned = false;
  std::string hotkey_toggle = "alt+q";
  std::string hotkey_new = "alt+t";
  std::string hotkey_quick = "alt+c";
  std::string hotkey_fragments = "alt+g";
  std::string hotkey_search = "alt+f";
  bool shell_menu = true;
  std::vector<double> decor_margins;
  std::string language = "system";
};

// A settings key: its member (type and default) and how a stored value loads.
template <class T>
struct SettingField : Field<AppSettings, T, NoColumn> {
  LoadRule<T> load;
};

template <class T>
constexpr SettingField<T> setting(std::string_view name, T AppSettings::*member, LoadRule<T> load) {
  // Every key may be left out of a backup; null is none only for an optional member.
  return {{name, member, 0}, load};
}

// Field order is the order of the keys in every JSON form.
template <>
struct RecordFields<AppSettings> {
  static constexpr std::string_view name = "AppSettings";
  static constexpr auto fields =
      std::make_tuple(setting("dock", &AppSettings::dock, load_rule::text),
                      setting("opacity", &AppSettings::opacity, load_rule::opacity),
                      setting("autostart", &AppSettings::autostart, load_rule::flag),
                      setting("notifications_enabled", &AppSettings::notifications_enabled, load_rule::flag),
                      setting("wake_missed_alert", &AppSettings::wake_missed_alert, load_rule::flag),
                      setting("sound_enabled", &AppSettings::sound_enabled, load_rule::flag),
                      setting("theme", &AppSettings::theme, load_rule::text),
                      setting("focus_high_only", &AppSettings::focus_high_only, load_rule::flag),
                      setting("focus_categories", &AppSettings::focus_categories, load_rule::focus_categories),
                      setting("dnd_enabled", &AppSettings::dnd_enabled, load_rule::flag),
                      setting("dnd_start", &AppSettings::dnd_start, load_rule::hhmm),
                      setting("dnd_end", &AppSettings::dnd_end, load_rule::hhmm),
                      setting("collapse_overdue", &AppSettings::collapse_overdue, load_rule::flag),
                      setting("pos_x", &AppSettings::pos_x, load_rule::position),
                      setting("pos_y", &AppSettings::pos_y, load_rule::position),
                      setting("parked_edge", &AppSettings::parked_edge, load_rule::one_of<kParkedEdges>),
                      setting("locked", &AppSettings::locked, load_rule::flag),
                      setting("note_x", &AppSettings::note_x, load_rule::position),
                      setting("note_y", &AppSettings::note_y, load_rule::position),
                      setting("note_visible", &AppSettings::note_visible, load_rule::flag),
                      setting("note_scope", &AppSettings::note_scope, load_rule::note_scope),
                      setting("note_anchor_date", &AppSettings::note_anchor_date, load_rule::anchor_date),
                      setting("note_windows", &AppSettings::note_windows, load_rule::note_windows),
                      setting("exp_w", &AppSettings::exp_w, load_rule::position),
                      setting("exp_h", &AppSettings::exp_h, load_rule::position),
                      setting("focus_h", &AppSettings::focus_h, load_rule::position),
                      setting("nav_page", &AppSettings::nav_page, load_rule::one_of<kNavPages>),
                      setting("nav_collapsed", &AppSettings::nav_collapsed, load_rule::flag),
                      setting("detail_pinned", &AppSettings::detail_pinned, load_rule::flag),
                      setting("win_pinned", &AppSettings::win_pinned, load_rule::flag),
                      setting("hotkey_toggle", &AppSettings::hotkey_toggle, load_rule::hotkey),
                      setting("hotkey_new", &AppSettings::hotkey_new, load_rule::hotkey),
                      setting("hotkey_quick", &AppSettings::hotkey_quick, load_rule::hotkey),
                      setting("hotkey_fragments", &AppSettings::hotkey_fragments, load_rule::hotkey),
                      setting("hotkey_search", &AppSettings::hotkey_search, load_rule::hotkey),
                      setting("shell_menu", &AppSettings::shell_menu, load_rule::flag),
                      setting("decor_margins", &AppSettings::decor_margins, load_rule::decor_margins),
                      setting("language", &AppSettings::language, load_rule::one_of<kLanguageSettings>));
};
static_assert(lists_every_member<AppSettings>, "every settings member needs its entry in the field list");

AppSettings default_settings();

// The member `key` names loaded from its stored JSON; false for a key that is
// no setting.
bool load_setting(AppSettings& s, std::string_view key, const Json& stored);

Json note_win_to_json_value(const NoteWin& note);
Json note_windows_to_json_value(const std::vector<NoteWin>& notes);
Json settings_to_json_value(const AppSettings& s);
// The same, for replies that carry the record.
void to_json(Json& j, const AppSettings& s);
// Compact form: one line, every key in field order.
std::string settings_to_json(const AppSettings& s);

// Reads the `settings` member of a backup document: every key optional,
// unknown keys skipped, nothing clamped.
Result<AppSettings> settings_from_json(const Json& obj);
Result<NoteWin> note_win_from_json(const Json& obj);
Result<std::vector<NoteWin>> note_windows_from_json(const Json& value);

}  // namespace vq
