/*
 * Logs what a later launch handed over, then passes its idea files on or, without an idea-add
 * request, shows the main window.
 */
#include "program/second_instance.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "inspiration/idea_hand_over.hpp"
#include "program/instance_handover.hpp"
#include "shell/external_files.hpp"
#include "shell/main_window.hpp"

namespace vq {

void on_second_instance(App& app, const std::vector<std::string>& args, const std::string& cwd) {
  Json shown = Json::array();
  for (const auto& a : args) shown.push_back(path_text(a));
  log_line(fmt::format("[single-instance] later launch in {}: {}", path_text(cwd), to_compact(shown)));

  // Relative paths name files in the later launch's folder, not in ours.
  if (has_idea_add(args)) {
    hand_over_idea_files(app, paths_from(cwd, args_after_idea_add(args)));
    return;
  }
  // Not reached for idea files: adding them from a later launch leaves the main window alone here.
  show_main_window(app);
}

}  // namespace vq
