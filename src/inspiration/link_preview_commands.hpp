#pragma once
// Link previews from the idea pages: a page's title, and a link
// attachment's preview image stored as its archived copy.
#include <optional>
#include <string>
#include <string_view>

#include "app/command_table.hpp"
#include "base/result.hpp"

namespace vq {

class App;

void register_link_preview_commands(CommandTable& table);

// The preview of one link attachment: fetched without any lock, written to
// the idea's asset folder, recorded as the row's `local_path` (the former
// preview removed). None when the link has no address.
Result<std::optional<std::string>> store_link_preview(App& app, std::string_view attachment_id);

}  // namespace vq
