#pragma once
// The program's entries in the desktop's menus: the autostart entry and the
// file managers' "Open With" entry that hands files over with --idea-add.
// Switching one off removes only a file this program wrote.
#include <string_view>

#include "base/result.hpp"

namespace vq::platform {

class DesktopEntries {
 public:
  virtual ~DesktopEntries() = default;
  // Starts the program, without arguments, when the user logs in.
  virtual Status set_autostart(bool on) = 0;
  // Offers the program for every file under the name `label`.
  virtual Status set_file_manager_entry(bool on, std::string_view label) = 0;
};

}  // namespace vq::platform
