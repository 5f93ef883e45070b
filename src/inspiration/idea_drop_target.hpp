#pragma once
// Files and links dragged from other programs onto an idea window reach its
// page as "inspiration:drop" steps: enter, over, leave, drop. The page
// decides what to make of them.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/app.hpp"
#include "app/command_table.hpp"
#include "base/json.hpp"
#include "platform/windows.hpp"

namespace vq {

struct DroppedLink {
  std::string url;
  std::optional<std::string> title;
};
// Paths, a link, or nothing usable.
using DropPayload = std::variant<std::monostate, std::vector<std::string>, DroppedLink>;

// Files first; then a link (with its title) from a browser's link data;
// then plain text whose first word is an http(s) address.
DropPayload read_drop_payload(const platform::DragOffer& offer);

Json drop_event_payload(const platform::DragReport& report, const DropPayload& payload);

// Takes over drags from other programs on that window.
Status install_idea_drop_target(App& app, const std::string& label);

void register_drop_commands(CommandTable& table);

}  // namespace vq
