#pragma once
// The start-up check of data.db. A file that fails it is neither used nor
// changed: the program stops and says which file it is and where the newest
// daily snapshots are.
#include <filesystem>

#include "base/db.hpp"

namespace vq {

// Runs "PRAGMA quick_check" on the freshly opened file. On a failure the
// connection is set to leave the file as found, and the error names the
// file, the problem and the newest snapshot in `backups`.
Status refuse_damaged_database(Database& db, const std::filesystem::path& file,
                               const std::filesystem::path& backups);

}  // namespace vq
