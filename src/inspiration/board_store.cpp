#include "inspiration/board_store.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <system_error>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/time.hpp"
#include "base/utf8.hpp"
#include "inspiration/idea_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kDocument = "inspirations.json";

// Written and read only under board_store_lock.
bool g_read_failed = false;

std::string local_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

fs::path aside_path(const fs::path& dir) { return dir / fmt::format("{}.bad-{}", kDocument, local_stamp()); }

// The bad document last set aside: every read of it while it stays as it was
// would otherwise copy it aside again, full size. Under board_store_lock.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> g_set_aside;

std::optional<FileIdentity> identity_of(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// A copy aside with the same bytes, left by this process or by another one
// on the same folder (each listing of a helper process reads the store anew).
bool kept_aside_before(const fs::path& file, const std::string& bytes) {
  std::string prefix = fmt::format("{}.bad-", kDocument);
  std::error_code ec;
  for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code kind;
    if (!path_text(it->path().filename()).starts_with(prefix) || !it->is_regular_file(kind) ||
        it->file_size(kind) != bytes.size() || kind)
      continue;
    if (auto kept = read_file(it->path()); kept && kept.value() == bytes) return true;
  }
  return false;
}

bool already_set_aside(const fs::path& file, const std::optional<std::string>& bytes) {
  auto now = identity_of(file);
  if (now && now == g_set_aside) return true;
  if (!bytes || !kept_aside_before(file, *bytes)) return false;
  g_set_aside = now;
  return true;
}

// An unreadable document: a copy, else the file itself, goes aside.
void set_unreadable_aside(const fs::path& file, const fs::path& aside, std::string_view why,
                          const std::optional<std::string>& bytes) {
  if (already_set_aside(file, bytes)) {
    g_read_failed = false;
    return;
  }
  std::error_code ec;
  fs::copy_file(file, aside, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    ec.clear();
    fs::rename(file, aside, ec);
  }
  g_read_failed = static_cast<bool>(ec);
  if (!g_read_failed) g_set_aside = identity_of(file);
  if (g_read_failed)
    log_line(fmt::format("[inspiration] {} 读取失败 ({})，无法另存，已停止写入", path_text(file), why));
  else
    log_line(fmt::format("[inspiration] {} 读取失败 ({})，原文件已另存为 {}", path_text(file), why, path_text(aside)));
}

bool strictly_inside(const fs::path& path, const fs::path& folder) {
  return starts_with_components(path, folder) &&
         std::distance(path.begin(), path.end()) > std::distance(folder.begin(), folder.end());
}

}  // namespace

std::mutex& board_store_lock() {
  static std::mutex lock;
  return lock;
}

InspirationStore load_inspiration_store(const fs::path& dir) {
  fs::path file = dir / kDocument;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) {
    g_read_failed = false;
    return {};
  }
  auto text = read_file(file);
  if (!text) {
    set_unreadable_aside(file, aside_path(dir), text.error(), std::nullopt);
    return {};
  }
  if (utf8_lossy(text.value()) != text.value()) {
    set_unreadable_aside(file, aside_path(dir), "not UTF-8", text.value());
    return {};
  }
  g_read_failed = false;
  auto store = parse_inspiration_store(text.value());
  if (store) return std::move(store).value();
  // The next save replaces the document: its text must be kept first.
  if (already_set_aside(file, text.value())) return {};
  fs::path aside = aside_path(dir);
  if (auto kept = write_file_atomic(aside, text.value()); !kept) {
    g_read_failed = true;
    log_line(fmt::format("[inspiration] {} 无法解析 ({})，另存失败 ({})，已停止写入", path_text(file), store.error(),
                         kept.error()));
  } else {
    g_set_aside = identity_of(file);
    log_line(fmt::format("[inspiration] {} 无法解析 ({})，原文件已另存为 {}", path_text(file), store.error(),
                         path_text(aside)));
  }
  return {};
}

Status save_inspiration_store(const fs::path& dir, const InspirationStore& store) {
  if (g_read_failed) return err(texts::kBoardStoreUnreadable);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return err(os_error_text(ec));
  return write_file_atomic(dir / kDocument, inspiration_store_text(store));
}

Inspiration* find_board(InspirationStore& store, std::string_view iid) {
  for (auto& board : store.inspirations)
    if (board.iid == iid) return &board;
  return nullptr;
}

bool is_board_asset_file(const fs::path& dir, const fs::path& path) {
  std::error_code ec;
  auto assets = fs::canonical(dir / "assets", ec);
  if (ec) return false;
  auto real = fs::canonical(path, ec);
  if (ec) return false;
  return strictly_inside(real, assets);
}

void remove_block_asset(const fs::path& dir, const std::vector<Inspiration>& boards, std::string_view iid,
                        std::string_view block_id, std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return;
  if (!is_board_asset_file(dir, fs::path(std::string(path)))) return;
  for (const auto& board : boards)
    for (const auto& block : board.blocks) {
      if (board.iid == iid && block.id == block_id) continue;
      if (block.path && *block.path == path) return;  // still shown elsewhere
    }
  std::error_code ec;
  fs::remove(fs::path(std::string(path)), ec);
}

double clamp_position(double v) { return std::isfinite(v) ? std::clamp(v, -10000000.0, 10000000.0) : 0.0; }
double clamp_size(double v) { return std::isfinite(v) ? std::clamp(v, 24.0, 1000000.0) : 24.0; }
double clamp_zoom(double v) { return std::isfinite(v) ? std::clamp(v, 0.01, 20.0) : 1.0; }

Status save_board_viewport(App& app, std::string_view iid, double x, double y, double zoom) {
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  std::lock_guard lock(board_store_lock());
  auto store = load_inspiration_store(dir.value());
  auto* board = find_board(store, iid);
  if (!board) return err(texts::kIdeaNotFound);
  board->viewport = Viewport{clamp_position(x), clamp_position(y), clamp_zoom(zoom)};
  board->updated_at = now_timestamp();
  return save_inspiration_store(dir.value(), store);
}

}  // namespace vq
