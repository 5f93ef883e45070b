/*
 * Turns the C library's locale names into language tags for web pages, keeping their order and
 * skipping names that do not give a plain tag.
 */
#include "platform/languages.hpp"

#include <algorithm>

namespace vq::platform {

std::vector<std::string> web_languages_from_locale_names(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    std::string tag = name.substr(0, name.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    bool plain = std::all_of(tag.begin(), tag.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!plain) continue;
    // "de_DE.UTF-8" and "de_DE@euro" both become "de-DE", which is added once.
    if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
  }
  return out;
}

}  // namespace vq::platform
