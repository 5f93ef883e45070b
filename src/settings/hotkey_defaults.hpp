#pragma once
// A start-up fix of the settings table: stored shortcuts still on a former
// default move to the current default. Idempotent; runs at every start.
#include "base/db.hpp"

namespace vq {

void migrate_hotkey_defaults(Database& db);

}  // namespace vq
