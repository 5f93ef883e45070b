#pragma once
// Records of an archive that name one file: two attachment rows of a task,
// an idea's attachment, a canvas's scene, a board's blocks. A delete of one
// record deletes the file, or its folder, under the others; so every record
// but one gets a copy of its own under its own folder and names that, as an
// attachment whose file the archive holds under another owner's folder does.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/backup_document.hpp"
#include "data/backup_named_entries.hpp"
#include "data/backup_restore.hpp"

namespace vq {

// Points every record but one of each entry named by several at a new entry
// under its own folder, and answers the copies to make (entry, new entry).
// The record that keeps an entry is the one whose folder holds it, else the
// first. Only entries in `available` (the archive's, and the copies already
// planned) are shared out; a canvas's or a board's several mentions of one
// file are one record's.
std::vector<std::pair<std::filesystem::path, std::filesystem::path>> separate_shared_files(
    BackupFile& doc, RestoreData& data, const NamedEntries& named, const std::set<std::string, std::less<>>& available);

}  // namespace vq
