#pragma once
// A stamp of what a database file holds, for readers that keep what they
// read: it differs from an earlier stamp of the same handle once a row of the
// file was inserted, changed or deleted since, through this handle or another.
#include <cstdint>
#include <optional>

#include "base/db.hpp"

namespace vq {

struct ChangeStamp {
  const void* handle = nullptr;
  std::int64_t own_changes = 0;
  std::int64_t file_version = 0;
  bool operator==(const ChangeStamp&) const = default;
};

// None: the file cannot be asked.
std::optional<ChangeStamp> change_stamp(Database& db);

}  // namespace vq
