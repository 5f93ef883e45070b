#pragma once
// The windows the shell builds at run time besides the widget and the sticky
// notes, one row each: page, title, sizes, flags and first placement.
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
  // Composited whatever the theme: its page blurs with backdrop-filter.
  bool always_composited = false;
};

inline constexpr std::string_view kSkinStoreLabel = "skin-store";
inline constexpr std::string_view kIdeaMainLabel = "inspiration-main";
inline constexpr std::string_view kIdeaCanvasLabel = "inspiration-canvas";
inline constexpr std::string_view kQuickCaptureLabel = "inspiration-quick";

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
                    .centred = true,
                    .always_composited = true},
    // The library's pin and both idea windows' saved places are applied when
    // they are built (window.json); centred is their place without a record.
    SecondaryWindow{.label = kIdeaMainLabel,
                    .route = "#/inspiration/main",
                    .title_zh = "灵感库",
                    .title_en = "",
                    .size = {620, 760},
                    .min_size = platform::Size{380, 420},
                    .max_size = platform::Size{640, 1600},
                    .resizable = true,
                    .maximizable = false,
                    .minimizable = true,
                    .decorated = false,
                    .transparent = false,
                    .always_on_top = false,
                    .in_taskbar = true,
                    .focus = true,
                    .centred = true,
                    .always_composited = false},
    SecondaryWindow{.label = kIdeaCanvasLabel,
                    .route = "#/inspiration/canvas",
                    .title_zh = "灵感画布",
                    .title_en = "",
                    .size = {1240, 800},
                    .min_size = platform::Size{840, 560},
                    .max_size = std::nullopt,
                    .resizable = true,
                    .maximizable = true,
                    .minimizable = true,
                    .decorated = false,
                    .transparent = false,
                    .always_on_top = false,
                    .in_taskbar = true,
                    .focus = true,
                    .centred = true,
                    .always_composited = false},
    // Placed next to the pointer each time it is summoned.
    SecondaryWindow{.label = kQuickCaptureLabel,
                    .route = "#/inspiration/quick",
                    .title_zh = "灵感录入",
                    .title_en = "",
                    .size = {420, 54},
                    .min_size = std::nullopt,
                    .max_size = std::nullopt,
                    .resizable = false,
                    .maximizable = false,
                    .minimizable = false,
                    .decorated = false,
                    .transparent = true,
                    .always_on_top = true,
                    .in_taskbar = false,
                    .focus = true,
                    .centred = false,
                    .always_composited = false},
};

// The row of that label; throws for a label the table does not hold.
const SecondaryWindow& secondary_window(std::string_view label);

std::string secondary_window_title(const SecondaryWindow& row, UiLanguage language);
// Created hidden: the page-load hook shows it once its page is there.
platform::WindowOptions secondary_window_options(const SecondaryWindow& row, UiLanguage language);
// The same for a row whose title is fixed (no English text); throws for another.
platform::WindowOptions secondary_window_options(const SecondaryWindow& row);

}  // namespace vq
