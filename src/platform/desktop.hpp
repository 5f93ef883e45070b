#pragma once
// Hand-offs to the rest of the desktop (main thread only).
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq::platform {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // http(s) addresses in the default browser.
  virtual Status open_url(std::string_view url) = 0;
  // A plain file or folder with its default application; executables and
  // desktop entries are refused.
  virtual Status open_file(const std::filesystem::path& path) = 0;
  // The file manager with the item selected, else its folder opened.
  virtual Status show_in_file_manager(const std::filesystem::path& path) = 0;
  // The user's locale as the first entry of the system's language list
  // ("de_DE.UTF-8", "C").
  virtual std::string system_locale() const = 0;
};

}  // namespace vq::platform
