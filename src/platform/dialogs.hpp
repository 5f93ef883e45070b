#pragma once
// Native file and folder pickers. `choose` runs on the main thread and answers
// there; worker threads use `choose_and_wait` (platform/main_thread.hpp).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vq::platform {

struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;  // "*.zip"
};

struct FileDialog {
  enum class Kind { OpenFiles, OpenFolder, SaveFile };
  Kind kind = Kind::OpenFiles;
  bool multiple = false;
  std::string title;
  std::string default_name;  // SaveFile
  std::vector<FileFilter> filters;
};

// None when the user cancelled; otherwise the chosen paths (one unless `multiple`).
using DialogAnswer = std::function<void(std::optional<std::vector<std::filesystem::path>>)>;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void choose(const FileDialog& dialog, DialogAnswer answer) = 0;
};

}  // namespace vq::platform
