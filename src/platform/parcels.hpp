#pragma once
// Messages too large for the script call that delivers the others (a task
// list the size of the store): WebKit turns a call's text argument into a
// script value and serializes that in the program's own process, several
// copies of the list at once. Such a message waits here instead; its page is
// sent a short notice with its address, fetches it from our origin once and
// hands its text on in the notice's place (web/src/bridge/hostTransport.ts).
//
// Each parcel belongs to the view it was sent to: only a fetch from that view
// gets it, and it waits, however many others come, until fetched or until
// that view's page goes (a reload, a new view, the window closed).
// Toolkit-free; used on the main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vq::platform {

// From this size on a message goes as a parcel.
inline constexpr std::size_t kParcelBytes = std::size_t{1} << 20;
// velquist://app/__parcel/<id>
inline constexpr std::string_view kParcelPath = "/__parcel/";

class ParcelStore {
 public:
  using Text = std::shared_ptr<const std::string>;
  // The view a parcel was sent to; never dereferenced.
  using Owner = const void*;

  // Keeps `message` (a reply or an event as page_channel writes them) for one
  // fetch from `owner` and returns the notice to deliver in its place:
  //   {"kind":"parcel","of":"reply","id":N,"url":"<address>","deflated":true}
  //   {"kind":"parcel","of":"event","event":"<name>","url":"<address>","deflated":true}
  // (its text is served compressed, parcel_deflate.hpp)
  // so that a page that cannot fetch it still settles the call or names the
  // event it lost. Nullopt for a text of neither kind (it goes as it is).
  std::optional<std::string> put(Owner owner, Text message);
  // The parcel at `path` (kParcelPath and its id) if it was sent to `owner`,
  // once; null otherwise, and a parcel asked for by another view stays.
  Text take(Owner owner, std::string_view path);
  // Frees every parcel still waiting for `owner`.
  void drop(Owner owner);
  std::size_t waiting(Owner owner) const;

 private:
  struct Parcel {
    std::string id;
    Text text;
  };
  std::unordered_map<Owner, std::vector<Parcel>> waiting_;
};

}  // namespace vq::platform
