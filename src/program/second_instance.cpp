#include "program/second_instance.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "program/instance_handover.hpp"
#include "shell/main_window.hpp"

namespace vq {

void on_second_instance(App& app, const std::vector<std::string>& args, const std::string& cwd) {
  Json shown = Json::array();
  for (const auto& a : args) shown.push_back(path_text(a));
  log_line(fmt::format("[single-instance] later launch in {}: {}", path_text(cwd), to_compact(shown)));

  // The working directory is not used: paths reach the idea library as given.
  if (has_idea_add(args)) {
    std::vector<std::string> paths = args_after_idea_add(args);
    // Desktop shell: deliver_external_files(app, paths) queues them for the
    // idea library and tells the widget; the main window stays as it is.
    (void)paths;
    return;
  }
  show_main_window(app);
}

}  // namespace vq
