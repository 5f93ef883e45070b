/*
 * Registers the two backup commands and turns a file dialog and its outcome into the reply the
 * page gets. Export and import follow the same path: hold the widget, ask for a file, do the work,
 * and pack cancellation, failure or success into backup_result. The export runs as a blocking job
 * that the command waits for, while the import is called directly.
 */
#include <fmt/format.h>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/time.hpp"
#include "data/backup_export.hpp"
#include "data/backup_import.hpp"
#include "data/data_dir_commands.hpp"
#include "data/data_texts.hpp"
#include "platform/main_thread.hpp"
#include "shell/shell_state.hpp"
#include "shell/ui_language.hpp"

namespace vq {
namespace {

// Keeps the widget from parking while it loses focus to a dialog.
class ParkHold {
 public:
  // The flag belongs to the shell state, which must outlive this object. The reply functions
  // create the hold before the dialog and keep it until they return, so it also spans the export
  // or import itself.
  explicit ParkHold(App& app) : hold_(shell_state(app).hold) { hold_.exchange(true); }
  // Writes false rather than the earlier value, so two holds must not overlap: the first to end
  // would release both.
  ~ParkHold() { hold_.exchange(false); }
  ParkHold(const ParkHold&) = delete;
  ParkHold& operator=(const ParkHold&) = delete;

 private:
  std::atomic<bool>& hold_;
};

std::optional<fs::path> choose_one(App& app, platform::FileDialog dialog) {
  auto chosen = platform::choose_and_wait(app.platform(), std::move(dialog));
  // No answer, an empty list and an empty path all become "no file", which both callers report as
  // "canceled".
  if (!chosen || chosen->empty() || chosen->front().empty()) return std::nullopt;
  return chosen->front();
}

std::string default_export_name() {
  std::string date = today_local();
  std::erase(date, '-');
  return fmt::format("Velquist-backup-{}.zip", date);
}

Json export_reply(App& app) {
  ParkHold hold(app);
  platform::FileDialog dialog;
  dialog.kind = platform::FileDialog::Kind::SaveFile;
  dialog.title = ui_text(app, "导出备份", "Export");
  dialog.default_name = default_export_name();
  dialog.filters = {{"ZIP", {"*.zip"}}};
  auto target = choose_one(app, std::move(dialog));
  if (!target) return backup_result(false, std::nullopt, "canceled");
  // The lambda borrows `app` and `target` from this frame, which works because the call waits for
  // the job to end.
  auto written = app.blocking().run_and_wait<bool>(
      [&]() -> Result<bool> {
        // A failed export leaves the lambda here with its error; the `true` after it only marks
        // success.
        VQ_TRY(export_backup_to(app, *target));
        return true;
      },
      texts::kBackupJobFailed);
  if (!written) return backup_result(false, std::nullopt, written.error());
  return backup_result(true, path_text(*target), std::nullopt);
}

Json import_reply(App& app) {
  ParkHold hold(app);
  platform::FileDialog dialog;
  dialog.kind = platform::FileDialog::Kind::OpenFiles;
  dialog.title = ui_text(app, "导入备份", "Import");
  dialog.filters = {{ui_text(app, "备份文件", "Backup Files"), {"*.zip", "*.json"}}};
  auto source = choose_one(app, std::move(dialog));
  if (!source) return backup_result(false, std::nullopt, "canceled");
  auto outcome = import_backup_from(app, *source);
  if (!outcome) return backup_result(false, std::nullopt, outcome.error());
  // A successful import may still carry a note, for instance about boards that could not be
  // restored. It travels in the argument that holds the error text on failure, so the first
  // argument alone tells success.
  return backup_result(true, std::nullopt, outcome->note);
}

}  // namespace

void register_backup_commands(CommandTable& table) {
  // Failures travel in the reply's `error`; the call itself is never refused.
  table.add("backup_export", CommandKind::Async,
            [](CommandContext& ctx) -> Result<Json> { return export_reply(ctx.app); });
  table.add("backup_import", CommandKind::Async,
            [](CommandContext& ctx) -> Result<Json> { return import_reply(ctx.app); });
}

}  // namespace vq
