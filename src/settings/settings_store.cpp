#include "settings/settings_store.hpp"

#include <algorithm>

namespace vq {

namespace {

using SettingsRow = std::pair<std::string, std::string>;

// fn(key, value) for each member of the patch that is a setting, in field
// order; other members are not stored (a patch that is not an object names none).
template <class F>
void for_each_setting_in(const Json& patch, F&& fn) {
  if (!patch.is_object()) return;
  for_each_field<AppSettings>([&](auto, const auto& f) {
    auto it = patch.find(f.name);
    if (it != patch.end()) fn(f.name, *it);
  });
}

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
  AppSettings s;
  std::optional<bool> detail_collapsed;  // the legacy form of detail_pinned
  bool saw_detail_pinned = false;
  for (const auto& [key, text] : rows) {
    if (key == "detail_pinned") saw_detail_pinned = true;
    auto parsed = parse_json(text);
    if (key == "detail_collapsed") {
      if (parsed && parsed->is_boolean()) detail_collapsed = parsed->get<bool>();
      continue;
    }
    // A value that is not JSON at all (or nested too deep to read) reads
    // like a value of the wrong type.
    load_setting(s, key, parsed ? parsed.value() : Json(Json::value_t::discarded));
  }
  if (detail_collapsed && !saw_detail_pinned) s.detail_pinned = !*detail_collapsed;
  // Before the list there was one note, kept in the legacy single-note keys.
  if (s.note_windows.empty()) {
    s.note_windows.push_back(
        NoteWin{"note-1", s.note_x, s.note_y, -1, -1, s.note_scope, s.note_anchor_date, s.note_visible});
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
  Status written;
  for_each_setting_in(patch, [&](std::string_view key, const Json& value) {
    if (!written) return;
    auto stmt = db.prepare_cached(kSettingsUpsertSql);
    if (!stmt)
      written = stmt.take_error();
    else
      written = stmt->bind(1, key).bind(2, to_compact(value)).run();
  });
  VQ_TRY(written);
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
  if (stored.queried) {
    for_each_setting_in(patch, [&](std::string_view key, const Json& value) {
      std::string text = to_compact(value);
      auto row = std::find_if(stored.rows.begin(), stored.rows.end(), [&](const auto& r) { return r.first == key; });
      if (row != stored.rows.end())
        row->second = std::move(text);
      else
        stored.rows.emplace_back(std::string(key), std::move(text));
    });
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
