#pragma once
// The layout of data.db and the steps that bring any earlier layout up to it.
// Every step is idempotent and runs at every start.
#include <filesystem>

#include "base/db.hpp"

namespace vq {

// Opens (creating when missing) with foreign keys on.
Result<Database> open_database(const std::filesystem::path& file);

// WAL, the schema batch (fatal on failure), then the column migrations and the
// retired "family" list (errors logged or ignored).
Status prepare_schema(Database& db);

// Absolute attachment paths inside the data folder become relative.
void relativize_attachment_paths(Database& db, const std::filesystem::path& data_dir);

}  // namespace vq
