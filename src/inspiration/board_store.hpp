#pragma once
// The older board store: every board in one document, inspirations.json in
// the inspiration folder, each board's files under assets/<iid>. Every load,
// change and save of the document (and the file copies that belong to one)
// runs under the process-wide board-store lock; the data-folder move takes
// it inside the database lock, nobody in the other order.
//
// A document that cannot be read or parsed is set aside as
// "inspirations.json.bad-<local time>" before anything may replace it; when
// it cannot be set aside, every save fails until a later load succeeds.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "inspiration/board_records.hpp"

namespace vq {

namespace fs = std::filesystem;

class App;

std::mutex& board_store_lock();

// The caller holds the lock in all of these.
InspirationStore load_inspiration_store(const fs::path& inspiration_dir);
Status save_inspiration_store(const fs::path& inspiration_dir, const InspirationStore& store);
Inspiration* find_board(InspirationStore& store, std::string_view iid);

// Deletes an image block's file once the block is gone: only a file whose
// canonical path lies inside the canonical assets folder, and only when no
// other block of any board names exactly the same path.
void remove_block_asset(const fs::path& inspiration_dir, const std::vector<Inspiration>& boards, std::string_view iid,
                        std::string_view block_id, std::string_view path);

// True when `path` resolves (links included) to a file strictly inside the
// inspiration folder's assets: the only files the board store deletes.
bool is_board_asset_file(const fs::path& inspiration_dir, const fs::path& path);

// The value rules of stored geometry: positions within ±10,000,000 (not
// finite: 0), sizes within 24..1,000,000 (not finite: 24), zoom within
// 0.01..20 (not finite: 1).
double clamp_position(double v);
double clamp_size(double v);
double clamp_zoom(double v);

// Takes the lock itself: finds the board, stores the clamped viewport.
Status save_board_viewport(App& app, std::string_view iid, double x, double y, double zoom);

}  // namespace vq
