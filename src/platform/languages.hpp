#pragma once
// The system's language list as the web views need it: pages follow
// navigator.languages when the language setting is "system".
#include <string>
#include <vector>

namespace vq::platform {
// Locale names as the C library lists them ("de_DE.UTF-8", "de", "C") to
// language tags ("de-DE", "de"); "C" and "POSIX" are left out, duplicates too.
std::vector<std::string> web_languages_from_locale_names(const std::vector<std::string>& names);
}  // namespace vq::platform
