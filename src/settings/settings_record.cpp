#include "settings/settings_record.hpp"

#include "base/json_read.hpp"

namespace vq {
namespace {

Json text_list(const std::vector<std::string>& v) {
  Json a = Json::array();
  for (const auto& s : v) a.push_back(s);
  return a;
}

Json number_list(const std::vector<double>& v) {
  Json a = Json::array();
  for (double d : v) a.push_back(json_number(d));
  return a;
}

Json opt_text(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

AppSettings default_settings() { return AppSettings{}; }

Json note_win_to_json_value(const NoteWin& n) {
  Json o = Json::object();
  o["label"] = n.label;
  o["x"] = json_number(n.x);
  o["y"] = json_number(n.y);
  o["w"] = json_number(n.w);
  o["h"] = json_number(n.h);
  o["scope"] = n.scope;
  o["anchor_date"] = opt_text(n.anchor_date);
  o["visible"] = n.visible;
  return o;
}

Json note_windows_to_json_value(const std::vector<NoteWin>& notes) {
  Json a = Json::array();
  for (const auto& n : notes) a.push_back(note_win_to_json_value(n));
  return a;
}

std::string note_windows_to_json(const std::vector<NoteWin>& notes) {
  return to_compact(note_windows_to_json_value(notes));
}

Json settings_to_json_value(const AppSettings& s) {
  Json o = Json::object();
  o["dock"] = s.dock;
  o["opacity"] = json_number(s.opacity);
  o["autostart"] = s.autostart;
  o["notifications_enabled"] = s.notifications_enabled;
  o["wake_missed_alert"] = s.wake_missed_alert;
  o["sound_enabled"] = s.sound_enabled;
  o["theme"] = s.theme;
  o["focus_high_only"] = s.focus_high_only;
  o["focus_categories"] = text_list(s.focus_categories);
  o["dnd_enabled"] = s.dnd_enabled;
  o["dnd_start"] = s.dnd_start;
  o["dnd_end"] = s.dnd_end;
  o["collapse_overdue"] = s.collapse_overdue;
  o["pos_x"] = json_number(s.pos_x);
  o["pos_y"] = json_number(s.pos_y);
  o["parked_edge"] = s.parked_edge;
  o["locked"] = s.locked;
  o["note_x"] = json_number(s.note_x);
  o["note_y"] = json_number(s.note_y);
  o["note_visible"] = s.note_visible;
  o["note_scope"] = s.note_scope;
  o["note_anchor_date"] = opt_text(s.note_anchor_date);
  o["note_windows"] = note_windows_to_json_value(s.note_windows);
  o["exp_w"] = json_number(s.exp_w);
  o["exp_h"] = json_number(s.exp_h);
  o["focus_h"] = json_number(s.focus_h);
  o["nav_page"] = s.nav_page;
  o["nav_collapsed"] = s.nav_collapsed;
  o["detail_pinned"] = s.detail_pinned;
  o["win_pinned"] = s.win_pinned;
  o["hotkey_toggle"] = s.hotkey_toggle;
  o["hotkey_new"] = s.hotkey_new;
  o["hotkey_quick"] = s.hotkey_quick;
  o["hotkey_fragments"] = s.hotkey_fragments;
  o["hotkey_search"] = s.hotkey_search;
  o["shell_menu"] = s.shell_menu;
  o["decor_margins"] = number_list(s.decor_margins);
  o["language"] = s.language;
  return o;
}

void to_json(Json& j, const AppSettings& s) { j = settings_to_json_value(s); }

std::string settings_to_json(const AppSettings& s) { return to_compact(settings_to_json_value(s)); }

Result<NoteWin> note_win_from_json(const Json& obj) {
  VQ_TRY(expect_record(obj, "NoteWin"));
  NoteWin n;
  FieldReader r(obj);
  r.required("label", as_text, n.label)
      .defaulted("x", as_number, n.x)
      .defaulted("y", as_number, n.y)
      .defaulted("w", as_number, n.w)
      .defaulted("h", as_number, n.h)
      .defaulted("scope", as_text, n.scope)
      .optional("anchor_date", as_text, n.anchor_date)
      .defaulted("visible", as_flag, n.visible);
  VQ_TRY(r.status());
  return n;
}

Result<std::vector<NoteWin>> note_windows_from_json(const Json& value) { return as_sequence(value, note_win_from_json); }

Result<AppSettings> settings_from_json(const Json& obj) {
  VQ_TRY(expect_record(obj, "AppSettings"));
  AppSettings s;
  FieldReader r(obj);
  // null counts as absent only for the optional anchor date; other keys must carry their type.
  auto req = [&r, &obj](std::string_view key, auto conv, auto& out) {
    if (obj.contains(key)) r.required(key, conv, out);
  };
  req("dock", as_text, s.dock);
  req("opacity", as_number, s.opacity);
  req("autostart", as_flag, s.autostart);
  req("notifications_enabled", as_flag, s.notifications_enabled);
  req("wake_missed_alert", as_flag, s.wake_missed_alert);
  req("sound_enabled", as_flag, s.sound_enabled);
  req("theme", as_text, s.theme);
  req("focus_high_only", as_flag, s.focus_high_only);
  req("focus_categories", as_texts, s.focus_categories);
  req("dnd_enabled", as_flag, s.dnd_enabled);
  req("dnd_start", as_text, s.dnd_start);
  req("dnd_end", as_text, s.dnd_end);
  req("collapse_overdue", as_flag, s.collapse_overdue);
  req("pos_x", as_number, s.pos_x);
  req("pos_y", as_number, s.pos_y);
  req("parked_edge", as_text, s.parked_edge);
  req("locked", as_flag, s.locked);
  req("note_x", as_number, s.note_x);
  req("note_y", as_number, s.note_y);
  req("note_visible", as_flag, s.note_visible);
  req("note_scope", as_text, s.note_scope);
  r.optional("note_anchor_date", as_text, s.note_anchor_date);
  req("note_windows", note_windows_from_json, s.note_windows);
  req("exp_w", as_number, s.exp_w);
  req("exp_h", as_number, s.exp_h);
  req("focus_h", as_number, s.focus_h);
  req("nav_page", as_text, s.nav_page);
  req("nav_collapsed", as_flag, s.nav_collapsed);
  req("detail_pinned", as_flag, s.detail_pinned);
  req("win_pinned", as_flag, s.win_pinned);
  req("hotkey_toggle", as_text, s.hotkey_toggle);
  req("hotkey_new", as_text, s.hotkey_new);
  req("hotkey_quick", as_text, s.hotkey_quick);
  req("hotkey_fragments", as_text, s.hotkey_fragments);
  req("hotkey_search", as_text, s.hotkey_search);
  req("shell_menu", as_flag, s.shell_menu);
  req("decor_margins", as_numbers, s.decor_margins);
  req("language", as_text, s.language);
  VQ_TRY(r.status());
  return s;
}

}  // namespace vq
