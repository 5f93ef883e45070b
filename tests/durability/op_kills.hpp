#pragma once
// Kills inside the long operations: an idea merge, a backup import and a
// data-folder move, each killed at a random moment of its run; during an
// import or a move a second process may start on the folder, waiting for its
// lock when that kill comes (at times after data-folder.lock was deleted, as
// a tidy-up script would), and is killed at a random moment after it
// (still waiting, completing the import left, or started). After each
// kill the program starts once (an interrupted import is completed or
// dropped there) and the disk is checked: no attachment row without its
// file, an import all old or all new (rows, settings, board store), no
// staged or partial file left, the data the move carried present in the
// folder config.json names.
#include <filesystem>

namespace durability {

struct OpFigures {
  int kills = 0;
  int merges = 0, imports = 0, moves = 0;
  int finished = 0;  // answered before the kill
  int rows_without_file = 0;
  int lost = 0;           // a merged attachment or the moved data gone
  int mixed_imports = 0;  // part old, part new
  int leftovers = 0;      // ".part" files, a staging folder or a journal after the start
  int integrity_failures = 0;
  int refused = 0;  // set-up writes answered with an error
  // One-call processes started on the folder about an import or a move (so
  // waiting for its lock when the kill came, or holding it first), each
  // killed in turn.
  int waiters = 0;
  int waiters_started = 0;  // answered before their own kill
  int locks_deleted = 0;    // waiters started after data-folder.lock was deleted
};

OpFigures run_op_kills(const std::filesystem::path& invoke, const std::filesystem::path& home, unsigned seed,
                       int kills);

}  // namespace durability
