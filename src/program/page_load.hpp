#pragma once
#include <string>

#include "platform/windows.hpp"

namespace vq {
class App;
// Called for every load start and finish of a window's page (main thread).
void on_page_loaded(App& app, const std::string& label, platform::PageLoad event);
}  // namespace vq
