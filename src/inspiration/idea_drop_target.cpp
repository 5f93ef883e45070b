/*
 * Turns drags over a window into drop events for its page. Each report reaches on_drag, which
 * decides on Enter whether the drag carries something usable and ignores the later steps if not.
 * read_drop_payload picks files or one link from the offer, and drop_event_payload shapes the
 * JSON. The accepted flag is the only thing kept between steps.
 */
#include "inspiration/idea_drop_target.hpp"

#include <memory>

#include "app/event_names.hpp"
#include "base/http_fetch.hpp"
#include "base/page_title.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"
#include "inspiration/idea_texts.hpp"
#include "inspiration/idea_windows.hpp"
#include "shell/user_given_paths.hpp"

namespace vq {
namespace {

// The first line is the address and the next one the title. Without a line break the whole text is
// the address and there is no title.
std::optional<DroppedLink> link_from_moz_url(const std::string& text) {
  auto end = text.find_first_of("\r\n");
  std::string address = trim_text(std::string_view(text).substr(0, end));
  if (!is_http_url(address)) return std::nullopt;
  std::optional<std::string> title;
  if (end != std::string::npos) {
    // The second piece only: "\r\n" leaves it empty, so no title.
    std::string_view rest = std::string_view(text).substr(end + 1);
    title = clean_title_text(rest.substr(0, rest.find_first_of("\r\n")));
  }
  return DroppedLink{std::move(address), std::move(title)};
}

std::string first_word(std::string_view text) {
  // Decoded first so that the whitespace test sees whole characters, not UTF-8 bytes. Blank text
  // gives an empty word.
  std::u32string chars = decode_utf8_lossy(trim_view(text));
  std::size_t end = 0;
  while (end < chars.size() && !is_white_space(chars[end])) ++end;
  return encode_utf8(chars.substr(0, end));
}

// What the current drag on each window carries; main thread only.
struct DragState {
  // Set on Enter alone, so it keeps its value through Over, Leave and Drop until the next drag
  // enters.
  bool accepted = false;
};

bool on_drag(App& app, const std::string& label, DragState& state, const platform::DragReport& report) {
  using S = platform::DragStep;
  DropPayload payload;
  if (report.step == S::Enter) {
    payload = read_drop_payload(report.offer);
    state.accepted = !std::holds_alternative<std::monostate>(payload);
    if (!state.accepted) return false;
  } else if (!state.accepted) {
    return false;
  } else if (report.step == S::Drop) {
    // Read again because the payload from Enter was local to that call. Over and Leave go out with
    // an empty one.
    payload = read_drop_payload(report.offer);
    // The page may read dropped files (whiteboard cards embed them).
    if (auto* paths = std::get_if<std::vector<std::string>>(&payload)) remember_user_given_paths(app, *paths);
  }
  app.emit_to(label, events::kInspirationDrop, drop_event_payload(report, payload));
  return true;
}

}  // namespace

DropPayload read_drop_payload(const platform::DragOffer& offer) {
  // Files win over links. A moz_url that is not an http address falls through to the plain text,
  // whose first word alone is tried: an address followed by a remark counts, a remark before it
  // does not.
  if (!offer.paths.empty()) return offer.paths;
  if (offer.moz_url)
    if (auto link = link_from_moz_url(*offer.moz_url)) return *link;
  if (offer.text) {
    std::string word = first_word(*offer.text);
    if (is_http_url(word)) return DroppedLink{std::move(word), std::nullopt};
  }
  return std::monostate{};
}

Json drop_event_payload(const platform::DragReport& report, const DropPayload& payload) {
  using S = platform::DragStep;
  // Indexed by the step's numeric value, so the order here must follow the DragStep enum.
  static const char* const kTypes[] = {"enter", "over", "leave", "drop"};
  // A leave reports 0, 0 and no shift, whatever position the report holds.
  const bool leave = report.step == S::Leave;
  Json out = Json::object();
  out["type"] = kTypes[static_cast<int>(report.step)];
  out["x"] = leave ? 0 : report.position.x;
  out["y"] = leave ? 0 : report.position.y;
  out["shift"] = leave ? false : report.shift;
  if (report.step != S::Enter && report.step != S::Drop) return out;
  if (auto* paths = std::get_if<std::vector<std::string>>(&payload)) {
    out["paths"] = *paths;
  } else if (auto* link = std::get_if<DroppedLink>(&payload)) {
    out["url"] = link->url;
    // An untitled link sends an explicit null, so the key is present whenever url is.
    out["title"] = link->title ? Json(*link->title) : Json(nullptr);
  }
  return out;
}

Status install_idea_drop_target(App& app, const std::string& label) {
  // Shared ownership keeps the flag alive as long as the handler and common to its copies. The app
  // is held by reference and must outlive the handler.
  auto state = std::make_shared<DragState>();
  return app.platform().set_drop_handler(
      label, [&app, label, state](const platform::DragReport& report) { return on_drag(app, label, *state, report); });
}

void register_drop_commands(CommandTable& table) {
  table.add("inspiration_drop_install", CommandKind::Sync, arg_of<arg::OptText>("label"),
            [](CommandContext& ctx, std::optional<std::string> label) -> Status {
              std::string target = label.value_or(std::string(kIdeaCanvasLabel));
              if (!ctx.app.platform().has_window(target)) return err(texts::kDropWindowMissing);
              // Sync commands run on the main thread, where the view lives.
              return install_idea_drop_target(ctx.app, target);
            });
}

}  // namespace vq
