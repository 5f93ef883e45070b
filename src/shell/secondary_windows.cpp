/*
 * Looks up rows of kSecondaryWindows by label and turns a row into the options for creating its
 * window.
 */
#include "shell/secondary_windows.hpp"

#include <stdexcept>

namespace vq {

const SecondaryWindow& secondary_window(std::string_view label) {
  for (const auto& row : kSecondaryWindows)
    if (row.label == label) return row;
  throw std::logic_error("no secondary window labelled " + std::string(label));
}

// A row without English text shows title_zh whatever the language, so "skin-store" can change its
// title while "inspiration-main" can't.
std::string secondary_window_title(const SecondaryWindow& row, UiLanguage language) {
  return std::string(row.title_en.empty() ? row.title_zh : pick_ui_text(language, row.title_zh, row.title_en));
}

platform::WindowOptions secondary_window_options(const SecondaryWindow& row, UiLanguage language) {
  platform::WindowOptions options;
  options.label = std::string(row.label);
  options.route = std::string(row.route);
  options.title = secondary_window_title(row, language);
  options.size = row.size;
  options.min_size = row.min_size;
  options.max_size = row.max_size;
  options.resizable = row.resizable;
  options.maximizable = row.maximizable;
  options.minimizable = row.minimizable;
  options.decorated = row.decorated;
  options.transparent = row.transparent;
  options.always_on_top = row.always_on_top;
  // The row says whether the window is in the taskbar, the option whether to skip it, hence the
  // negation.
  options.skip_taskbar = !row.in_taskbar;
  options.focus = row.focus;
  options.centred = row.centred;
  options.always_composited = row.always_composited;
  options.visible = false;
  return options;
}

// A title that depends on the language is refused here; for the others the language passed on has
// no effect.
platform::WindowOptions secondary_window_options(const SecondaryWindow& row) {
  if (!row.title_en.empty()) throw std::logic_error("the title of " + std::string(row.label) + " follows the language");
  return secondary_window_options(row, UiLanguage::Chinese);
}

}  // namespace vq
