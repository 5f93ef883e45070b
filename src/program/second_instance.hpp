#pragma once
#include <string>
#include <vector>

namespace vq {
class App;
// A later launch's command line reached us (main thread).
void on_second_instance(App& app, const std::vector<std::string>& args, const std::string& cwd);
}  // namespace vq
