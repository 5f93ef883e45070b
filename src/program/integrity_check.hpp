#pragma once
// The start-up check of data.db. A file that fails it is neither used nor
// changed: the program stops and says which file it is, why, and — when the
// file is damaged or gone — where the newest daily snapshots are. A sound file
// that cannot be opened, written or grown is not called damaged: restoring a
// snapshot over it would lose what is newer. A read-only file and a folder
// that cannot be written to are told apart.
#include <filesystem>
#include <string_view>

#include "base/db.hpp"
#include "program/startup_texts.hpp"

namespace vq {

// Before the file is opened (opening makes a new one): a missing or empty
// data.db (with or without a log beside it) in a data folder that still holds
// snapshots or attachment files is refused like a damaged one.
Status refuse_vanished_database(const std::filesystem::path& data_dir, UiLanguage language);

// After the file is opened, before anything writes to it: a database without
// a single table (an empty file whose log did not hold the database, or a
// blank one put in its place) beside snapshots or attachment files is refused
// the same way; the connection is then set to leave the file as found.
Status refuse_blank_database(Database& db, const std::filesystem::path& data_dir, UiLanguage language);

// Runs "PRAGMA quick_check" on the freshly opened file. On a failure the
// connection is set to leave the file as found, and the error names the
// file and the cause: damage (with the newest snapshot in `backups`), or a
// file that cannot be opened, written or grown.
Status refuse_damaged_database(Database& db, const std::filesystem::path& file, const std::filesystem::path& backups,
                               UiLanguage language = UiLanguage::Chinese);

// An open or a first write of the file that failed with `detail`, told by
// its cause as above (`db` null when the open itself failed).
Status refuse_unusable_database(Database* db, const std::filesystem::path& file, const std::filesystem::path& backups,
                                UiLanguage language, std::string_view detail);

}  // namespace vq
