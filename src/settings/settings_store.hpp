#pragma once
// Turns the rows of the `settings` table into an AppSettings record and back.
// Values are tested on every load, never on write. The caller holds the
// database lock.
#include <string>
#include <string_view>
#include <vector>

#include "base/db.hpp"
#include "base/json.hpp"
#include "settings/settings_record.hpp"

namespace vq {

// Never fails: what cannot be read keeps its default.
AppSettings load_settings(Database& db);
// The same record, but a query that cannot run or stops on an error is that
// error: a snapshot is never written from settings it could not read.
Result<AppSettings> load_settings_complete(Database& db);
// Stores the members of a JSON object that are settings in one transaction and
// returns the record as loaded afterwards. A failed write stores nothing and
// is the database's error (a patch that is not an object stores nothing and
// succeeds).
Result<AppSettings> write_settings_patch(Database& db, const Json& patch);
// The record as write_settings_patch would leave it, without writing.
AppSettings preview_settings_patch(Database& db, const Json& patch);

// The cleaned `note_windows` list as stored, without the record a load makes
// from the legacy single-note keys when the list is empty.
std::vector<NoteWin> stored_note_windows(Database& db);

// The upsert shared by every writer of a settings row.
inline constexpr const char* kSettingsUpsertSql =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace vq
