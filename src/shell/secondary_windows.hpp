#pragma once
// The windows the shell builds at run time besides the widget and the sticky
// notes, one row each: page, title, sizes, flags and first placement. The
// idea windows join the table with their own rows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/windows.hpp"
#include "shell/ui_language.hpp"

namespace vq {

class App;

struct SecondaryWindow {
  std::string_view label;
  std::string_view route;
  // The title in Chinese and in English; no English text: the title is fixed.
  std::string_view title_zh;
  std::string_view title_en;
  platform::Size size;
  std::optional<platform::Size> min_size;
  std::optional<platform::Size> max_size;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool decorated = true;
  bool transparent = false;
  bool always_on_top = false;
  bool in_taskbar = true;
  bool focus = true;
  bool centred = false;
};

inline constexpr std::string_view kSkinStoreLabel = "skin-store";

// Every field is named in every row: a row reads as the window's whole setup.
inline constexpr std::array kSecondaryWindows{
    SecondaryWindow{.label = kSkinStoreLabel,
                    .route = "#/skin-store",
                    .title_zh = "皮肤商店",
                    .title_en = "Skin Store",
                    .size = {560, 600},
                    .min_size = platform::Size{480, 460},
                    .max_size = std::nullopt,
                    .resizable = true,
                    .maximizable = true,
                    .minimizable = true,
                    .decorated = true,
                    .transparent = false,
                    .always_on_top = false,
                    .in_taskbar = true,
                    .focus = true,
                    .centred = true},
};

// The row of that label; throws for a label the table does not hold.
const SecondaryWindow& secondary_window(std::string_view label);

std::string secondary_window_title(const SecondaryWindow& row, UiLanguage language);
// Created hidden: the page-load hook shows it once its page is there.
platform::WindowOptions secondary_window_options(const SecondaryWindow& row, UiLanguage language);

}  // namespace vq
