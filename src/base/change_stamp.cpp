#include "base/change_stamp.hpp"

#include <sqlite3.h>

namespace vq {

std::optional<ChangeStamp> change_stamp(Database& db) {
  // data_version moves with commits of other handles, the total with this one's.
  auto st = db.prepare_cached("PRAGMA data_version");
  if (!st) return std::nullopt;
  auto row = st->step();
  if (!row || !row.value()) return std::nullopt;
  return ChangeStamp{db.raw(), sqlite3_total_changes64(db.raw()), st->integer(0)};
}

}  // namespace vq
