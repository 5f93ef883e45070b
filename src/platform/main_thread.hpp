#pragma once
// Window work from other threads: hand it to the main thread and wait. Never
// call these while holding a lock that the main thread may take.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/files.hpp"
#include "platform/platform.hpp"

namespace vq::platform {

template <class F>
auto run_on_main_and_wait(Platform& platform, F fn) -> std::invoke_result_t<F> {
  using T = std::invoke_result_t<F>;
  if (platform.on_main_thread()) return fn();
  auto task = std::make_shared<std::packaged_task<T()>>(std::move(fn));
  auto done = task->get_future();
  platform.post_to_main([task] { (*task)(); });
  return done.get();
}

// A file dialog from a worker thread.
inline std::optional<std::vector<std::filesystem::path>> choose_and_wait(Platform& platform, FileDialog dialog) {
  using Answer = std::optional<std::vector<std::filesystem::path>>;
  auto answer = std::make_shared<std::promise<Answer>>();
  auto result = answer->get_future();
  platform.post_to_main([&platform, dialog = std::move(dialog), answer] {
    platform.choose(dialog, [answer](Answer chosen) { answer->set_value(std::move(chosen)); });
  });
  return result.get();
}

// The multi-file dialog from a worker thread; [] when cancelled.
inline std::vector<std::string> run_pick_files_dialog(Platform& platform, std::string title) {
  FileDialog dialog;
  dialog.title = std::move(title);
  dialog.kind = FileDialog::Kind::OpenFiles;
  dialog.multiple = true;
  auto chosen = choose_and_wait(platform, std::move(dialog));
  std::vector<std::string> paths;
  if (!chosen) return paths;
  for (const auto& p : *chosen) paths.push_back(path_text(p));
  return paths;
}

}  // namespace vq::platform
