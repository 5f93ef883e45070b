/*
 * Converts settings and note records to and from JSON, and loads single settings by key. The
 * records' field lists drive the work, so a new member needs no code here. Loading by key applies
 * the field's rule, while reading a whole record does not.
 */
#include "settings/settings_record.hpp"

#include "base/json_read.hpp"
#include "base/record_json.hpp"

namespace vq {

// A note record inside the settings reads as note_win_from_json does.
template <>
struct JsonField<NoteWin> {
  // This must stand before the first code that reads an AppSettings, since C++ forbids
  // specialising a template after its implicit instantiation.
  static Result<NoteWin> read(const Json& v) { return note_win_from_json(v); }
};

AppSettings default_settings() { return AppSettings{}; }

bool load_setting(AppSettings& s, std::string_view key, const Json& stored) {
  // The callback returns false to stop at the matching field, so the negated result means the key
  // was found, even if its rule kept the default.
  return !for_each_field_while<AppSettings>([&](auto, const auto& f) {
    if (f.name != key) return true;
    f.load(s.*(f.member), stored);
    return false;
  });
}

Json note_win_to_json_value(const NoteWin& n) { return json_value(n); }

Json note_windows_to_json_value(const std::vector<NoteWin>& notes) { return json_value(notes); }

Json settings_to_json_value(const AppSettings& s) { return json_value(s); }

void to_json(Json& j, const AppSettings& s) { j = settings_to_json_value(s); }

std::string settings_to_json(const AppSettings& s) { return to_compact(settings_to_json_value(s)); }

// Arrays are refused: neither record has an array form.
Result<NoteWin> note_win_from_json(const Json& obj) {
  VQ_TRY(expect_record(obj, RecordFields<NoteWin>::name));
  return read_record_json<NoteWin>(obj);
}

Result<std::vector<NoteWin>> note_windows_from_json(const Json& value) {
  return as_sequence(value, note_win_from_json);
}

Result<AppSettings> settings_from_json(const Json& obj) {
  VQ_TRY(expect_record(obj, RecordFields<AppSettings>::name));
  return read_record_json<AppSettings>(obj);
}

}  // namespace vq
