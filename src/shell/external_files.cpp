#include "shell/external_files.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "base/files.hpp"
#include "base/locked.hpp"
#include "base/log.hpp"
#include "base/text_trim.hpp"
#include "shell/main_window.hpp"
#include "shell/user_given_paths.hpp"

namespace vq {
namespace {

struct ExternalFiles {
  Locked<std::vector<std::string>> pending;
};

}  // namespace

void install_external_files(App& app) { app.install_part<ExternalFiles>(); }

void deliver_external_files(App& app, const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const auto& p : paths)
    if (!is_blank(p)) kept.push_back(p);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  if (kept.empty()) return;
  Json shown = Json::array();
  for (const auto& p : kept) shown.push_back(path_text(p));
  log_line(fmt::format("[idea-add] queued {}", to_compact(shown)));
  // The page reads them to file them into an idea.
  remember_user_given_paths(app, kept);
  app.part<ExternalFiles>().pending.with([&](std::vector<std::string>& pending) {
    for (const auto& p : kept)
      if (std::find(pending.begin(), pending.end(), p) == pending.end()) pending.push_back(p);
  });
  app.emit_to(kMainWindowLabel, events::kInspirationExternalFiles, Json{{"count", kept.size()}});
}

std::vector<std::string> take_external_files(App& app) {
  return app.part<ExternalFiles>().pending.with([](std::vector<std::string>& pending) { return std::exchange(pending, {}); });
}

std::vector<std::string> paths_from(const std::filesystem::path& cwd, const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) {
    std::filesystem::path path(p);
    if (is_blank(p) || path.is_absolute() || cwd.empty()) out.push_back(p);
    else out.push_back((cwd / path).lexically_normal().string());
  }
  return out;
}

void register_external_files_commands(CommandTable& table) {
  table.add("inspiration_take_external_files", CommandKind::Sync,
            [](CommandContext& ctx) -> Result<std::vector<std::string>> { return take_external_files(ctx.app); });
}

}  // namespace vq
