#pragma once
// Whether a newer release exists: one small JSON document from the update
// server, compared with the program's own version. Nothing is downloaded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_table.hpp"
#include "base/json.hpp"
#include "base/result.hpp"

namespace vq {

class App;

inline constexpr std::int64_t kUpdateCheckInterval = 86400;  // seconds between start-up checks

struct UpdateInfo {
  std::string current;
  std::string version;
  std::string url;
  std::optional<std::string> notes;
  Json to_json() const;
};

// "1.4.0-rc" → {1, 4, 0}: leading "v" then "V" dropped, each piece's leading
// digits (0 when none or too large).
std::vector<std::uint64_t> parse_version(std::string_view text);
bool is_newer_version(std::string_view remote, std::string_view current);

// The base address: VELQUIST_UPDATE_BASE when it holds more than blanks and
// slashes, else the one built in; trimmed, without trailing "/".
std::string update_base();

// The version document's text to an offer: none when not newer;
// "update_error:server" when it is not a valid document.
Result<std::optional<UpdateInfo>> read_version_document(std::string_view body, std::string_view current);

// One request to <base>/version.json. Plain http is used only while tests
// let fetches reach 127.0.0.1; elsewhere the address must be https.
Result<std::optional<UpdateInfo>> fetch_update_info(std::string_view current);

// Whether a start-up check is due, stamping `last_update_check` when it is.
bool claim_startup_check(App& app, std::int64_t now_seconds);

// Started once at set-up: the throttled check, then "update:available".
void start_startup_update_check(App& app);

void register_update_commands(CommandTable& table);

}  // namespace vq
