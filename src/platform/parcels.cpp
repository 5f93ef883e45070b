#include "platform/parcels.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/page_channel.hpp"

namespace vq::platform {
namespace {

constexpr std::string_view kReplyHead = R"({"kind":"reply","id":)";
constexpr std::string_view kEventHead = R"({"kind":"event","event":")";

// What the page needs to settle the message without its text: the reply's
// id, or the event's name.
std::optional<std::string> notice_fields(std::string_view message) {
  if (message.starts_with(kReplyHead)) {
    message.remove_prefix(kReplyHead.size());
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(message.data(), message.data() + message.size(), id);
    if (ec != std::errc{} || end == message.data() + message.size() || *end != ',') return std::nullopt;
    return fmt::format(R"("of":"reply","id":{})", id);
  }
  if (message.starts_with(kEventHead)) {
    message.remove_prefix(kEventHead.size());
    const std::size_t close = message.find('"');
    // Event names need no escapes (is_valid_event_name).
    if (close == std::string_view::npos || !is_valid_event_name(message.substr(0, close))) return std::nullopt;
    return fmt::format(R"("of":"event","event":"{}")", message.substr(0, close));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ParcelStore::put(Owner owner, Text message) {
  if (!message) return std::nullopt;
  auto fields = notice_fields(*message);
  if (!fields) return std::nullopt;
  // The id is the address's secret, as unguessable as a view's token.
  std::string id = new_view_token();
  // Served compressed (parcel_deflate.hpp), which the notice says: a page
  // reads one that does not say so as it is.
  std::string notice =
      fmt::format(R"({{"kind":"parcel",{},"url":"{}{}{}","deflated":true}})", *fields, kAppOrigin, kParcelPath, id);
  waiting_[owner].push_back({std::move(id), std::move(message)});
  return notice;
}

ParcelStore::Text ParcelStore::take(Owner owner, std::string_view path) {
  if (!path.starts_with(kParcelPath)) return nullptr;
  const std::string_view id = path.substr(kParcelPath.size());
  auto mine = waiting_.find(owner);
  if (mine == waiting_.end()) return nullptr;
  auto& parcels = mine->second;
  auto it = std::find_if(parcels.begin(), parcels.end(), [&](const Parcel& p) { return tokens_equal(p.id, id); });
  if (it == parcels.end()) return nullptr;
  Text text = std::move(it->text);
  parcels.erase(it);
  if (parcels.empty()) waiting_.erase(mine);
  return text;
}

void ParcelStore::drop(Owner owner) { waiting_.erase(owner); }

std::size_t ParcelStore::waiting(Owner owner) const {
  auto it = waiting_.find(owner);
  return it == waiting_.end() ? 0 : it->second.size();
}

}  // namespace vq::platform
