#pragma once
// The texts this level sends to the pages (the global shortcuts),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_DESKTOP_TEXTS(X) \
  X(kActionToggleWidget, Whole, "唤起 / 收起挂件") \
  X(kActionNewTask, Whole, "全局新建任务") \
  X(kActionQuickCapture, Whole, "灵感速记") \
  X(kActionIdeaLibrary, Whole, "灵感库窗口") \
  X(kActionSearch, Whole, "全局搜索") \
  X(kUnregisterShortcutsFailed, Head, "注销旧快捷键失败")
// clang-format on

namespace vq::texts {
VQ_DEFINE_HOST_TEXTS(kDesktopTexts, VQ_DESKTOP_TEXTS)
}  // namespace vq::texts
