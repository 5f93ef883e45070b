#pragma once
// Program start: one instance per data folder, the shell, the application and
// its hooks, then the loop until an exit is requested.
#include <filesystem>
#include <functional>
#include <memory>

#include "base/result.hpp"
#include "platform/manifest.hpp"
#include "platform/shell.hpp"

namespace vq {

using ShellFactory = std::function<Result<std::unique_ptr<platform::Shell>>(const platform::Manifest&,
                                                                            const std::filesystem::path& data_dir)>;

// Returns the process exit code. Failures before the loop print
// "Velquist启动失败: <reason>".
int run_app(int argc, char** argv, const ShellFactory& make_shell);

}  // namespace vq
