#pragma once
// Which tasks the reminder pass must read again: temporary triggers on the
// connection note the id of every task whose row or exception rows were
// inserted, changed or deleted through it since the pass last looked.
#include <optional>
#include <string>
#include <vector>

#include "base/db.hpp"
#include "base/result.hpp"

namespace vq {

// The ids noted since the last call, the notes cleared. None when the
// connection has no triggers yet (opened since): the pass reads everything.
std::optional<std::vector<std::string>> take_reminder_changes(Database& db);

// Puts the triggers on the connection if they are missing and clears the
// notes: called before a pass reads every row.
Status watch_reminder_changes(Database& db);

}  // namespace vq
