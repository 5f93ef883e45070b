/*
 * Takes paths given from outside, cleans the list and files the result in the background. The
 * calling thread filters the paths, remembers them and notes the selected idea; a job on the
 * blocking pool then attaches them to that idea or creates a new one. The outcome becomes a small
 * JSON object that is posted back to the main thread and emitted to the library window.
 */
#include "inspiration/idea_hand_over.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "app/event_names.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/text_trim.hpp"
#include "base/time.hpp"
#include "inspiration/idea_file_jobs.hpp"
#include "inspiration/idea_text.hpp"
#include "inspiration/idea_windows.hpp"
#include "shell/secondary_windows.hpp"
#include "shell/user_given_paths.hpp"

namespace vq {
namespace {

// The idea the library shows selected, while that window shows.
std::optional<std::string> selected_library_idea(App& app) {
  // A selection left over from a window that is no longer visible is ignored, so the files start a
  // new idea instead.
  if (!is_idea_main_visible(app)) return std::nullopt;
  return idea_windows(app).selected_idea.get();
}

// What the library is told: how many were filed, or why none was.
template <class T>
Json added_payload(const Result<T>& filed, std::size_t count) {
  // A failure carries both a zero count and the error; a success has no error member.
  if (!filed) return Json{{"count", 0}, {"error", filed.error()}};
  return Json{{"count", count}};
}

Json file_handed_over(App& app, const std::optional<std::string>& target, const std::vector<std::string>& files) {
  // Attaching is all or none, so the number of paths is also the number filed on success.
  if (target) return added_payload(attach_idea_files(app, *target, files), files.size());
  auto now = std::chrono::system_clock::now();
  std::string title =
      handed_over_title(current_ui_language(app), files, fmt::format("{} {}", local_date(now), local_hhmm(now)));
  return added_payload(create_composite_idea(app, title, "", files, {}), files.size());
}

}  // namespace

std::string handed_over_title(UiLanguage language, const std::vector<std::string>& files, std::string_view stamp) {
  // An empty list also takes the batch title.
  if (files.size() != 1) return fmt::format("{} {}", pick_ui_text(language, "批量素材", "Batch of files"), stamp);
  std::string title = title_from_file_name(fs::path(files.front()).filename().string());
  // The file name helper falls back to a fixed Chinese title, which is swapped here for the one in
  // the interface language.
  if (title == "未命名附件") return std::string(pick_ui_text(language, "未命名附件", "Untitled attachment"));
  return title;
}

void hand_over_idea_files(App& app, const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const auto& p : paths)
    if (!is_blank(p)) kept.push_back(p);
  // Sorting must come first because unique only drops neighbours: b, a, b becomes a, b, b and then
  // a, b. The comparison is on exact text, so two spellings of one file both stay.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  Json shown = Json::array();
  std::vector<std::string> files;
  for (const auto& p : kept) {
    shown.push_back(path_text(p));
    std::error_code ec;
    // A path that cannot be examined is not taken for a folder. It stays in the list, and any
    // trouble with it surfaces when it is filed.
    if (fs::is_directory(fs::path(p), ec))
      log_line(fmt::format("[idea-add] a folder is not filed: {}", path_text(p)));
    else
      files.push_back(p);
  }
  if (files.empty()) return;
  log_line(fmt::format("[idea-add] handed over {}", to_compact(shown)));
  remember_user_given_paths(app, files);
  // Read before the job is queued, so a change of selection while the job waits does not redirect
  // the files.
  auto target = selected_library_idea(app);
  // The lists are moved into the job because this function returns before it runs; the app is held
  // by reference and must outlive it.
  app.blocking().post([&app, files = std::move(files), target = std::move(target)] {
    Json added = file_handed_over(app, target, files);
    app.platform().post_to_main(
        [&app, added = std::move(added)] { app.emit_to(kIdeaMainLabel, events::kInspirationExternalAdded, added); });
  });
}

}  // namespace vq
