#include "inspiration/canvas_files.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "attachments/owner_files.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "base/utf8.hpp"
#include "inspiration/canvas_store.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_texts.hpp"
#include "platform/main_thread.hpp"
#include "shell/save_target.hpp"
#include "shell/ui_language.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kBadBase64 = "invalid Base64 (length, symbol or padding)";

// Base64 text too long to decode to at most `max` bytes.
bool encodes_more_than(std::string_view text, std::size_t max) { return text.size() > 4 * ((max + 2) / 3); }

}  // namespace

Result<std::string> save_canvas_asset(App& app, std::string_view canvas_id, std::string_view name,
                                      std::string_view data_base64) {
  if (!is_uuid_text(canvas_id)) return err(texts::kCanvasNotFound);
  if (encodes_more_than(data_base64, kMaxAttachmentBytes)) return err(texts::kFileTooLargeToAdd);
  auto data = base64_decode(data_base64);
  if (!data) return err(fmt::format("{}: {}", texts::kFileDecodeFailed, kBadBase64));
  if (data->size() > kMaxAttachmentBytes) return err(texts::kFileTooLargeToAdd);
  auto ext = blob_extension(lowercase_extension(fs::path(std::string(name))), name);
  if (!ext) return err(texts::kUnsupportedExtension);
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  bool exists = app.state().with_db([&](Database& db) { return canvas_exists(db, canvas_id); });
  if (!exists) return err(texts::kCanvasNotFound);

  auto stored = write_idea_asset(dir.value(), canvas_id, *ext, *data);
  if (!stored) return stored;
  if (auto synced = sync_owner_archive(dir.value(), canvas_id); !synced) {
    remove_archived_copies(dir.value(), std::vector<std::string>{stored.value()});
    return err(fmt::format("{}: {}", texts::kFileWriteFailed, synced.error()));
  }
  return stored;
}

std::string suggested_png_name(std::string_view file_name) {
  std::string safe;
  safe.reserve(file_name.size());
  for (char c : file_name) safe += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : '_';
  return fmt::format("{}.png", utf8_prefix(safe, 120));
}

Result<std::optional<std::string>> export_canvas_png(App& app, std::string_view file_name,
                                                     std::string_view data_base64) {
  if (encodes_more_than(data_base64, kMaxPngBytes)) return err(texts::kPngTooLarge);
  auto data = base64_decode(data_base64);
  if (!data) return err(fmt::format("{}: {}", texts::kPngDecodeFailed, kBadBase64));
  if (data->empty()) return err(texts::kPngEmpty);
  if (data->size() > kMaxPngBytes) return err(texts::kPngTooLarge);

  platform::FileDialog dialog;
  dialog.kind = platform::FileDialog::Kind::SaveFile;
  dialog.default_name = suggested_png_name(file_name);
  dialog.title = ui_text(app, "导出 PNG", "Export PNG");
  dialog.filters.push_back({ui_text(app, "PNG 图片", "PNG Image"), {"*.png"}});
  auto chosen = platform::choose_and_wait(app.platform(), std::move(dialog));
  if (!chosen || chosen->empty()) return std::optional<std::string>{};
  const fs::path& target = chosen->front();
  if (!target.is_absolute() || target.filename().empty())
    return err(fmt::format("{}: {}", texts::kInvalidExportPath, path_text(target)));
  VQ_TRY(check_save_target(app, target));
  // A file the user replaces is never left half written.
  if (auto written = write_file_atomic(target, *data); !written)
    return err(fmt::format("{}: {}", texts::kFileWriteError, written.error()));
  return std::optional<std::string>{path_text(target)};
}

}  // namespace vq
