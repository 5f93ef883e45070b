#pragma once
// Two repairs of older ideas, run at every start under one hold of the
// database lock: an idea of the single-file model gets its file as an
// attachment row, and an untitled idea gets a title from its text. Each
// touches only rows that still need it; failures never stop the start.
#include <filesystem>

#include "base/db.hpp"

namespace vq {

class App;

void backfill_legacy(Database& db, const std::filesystem::path& inspiration_dir);
void backfill_idea_titles(Database& db);
// Both, in that order, under the lock; the inspiration folder is the current
// data folder's, not created here.
void backfill_ideas(App& app);

}  // namespace vq
