#pragma once
// AppSettings: every user preference, in field order (the order of the keys in
// every JSON form).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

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

  static constexpr std::string_view record_name = "AppSettings";
};

AppSettings default_settings();

Json note_win_to_json_value(const NoteWin& note);
Json note_windows_to_json_value(const std::vector<NoteWin>& notes);
// The stored form of `note_windows`.
std::string note_windows_to_json(const std::vector<NoteWin>& notes);
Json settings_to_json_value(const AppSettings& s);
// The same, for replies that carry the record.
void to_json(Json& j, const AppSettings& s);
// Compact form: one line, 38 members in field order.
std::string settings_to_json(const AppSettings& s);

// Reads the `settings` member of a backup document: every key optional,
// unknown keys skipped, nothing clamped.
Result<AppSettings> settings_from_json(const Json& obj);
Result<NoteWin> note_win_from_json(const Json& obj);
Result<std::vector<NoteWin>> note_windows_from_json(const Json& value);

}  // namespace vq
