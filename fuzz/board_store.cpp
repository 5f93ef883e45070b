// inspirations.json, the older board store, as any earlier version or a
// damaged disk left it.
#include "fuzz_support.hpp"
#include "inspiration/board_records.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto store = parse_inspiration_store(fuzz::as_text(data, size));
  if (!store) return 0;
  // What is written back reads as the same store.
  auto text = inspiration_store_text(*store);
  auto again = parse_inspiration_store(text);
  fuzz::require(again.ok(), "written store reads back");
  fuzz::require(inspiration_store_text(*again) == text, "written store reads back the same");
  static_cast<void>(inspiration_list_text(store->inspirations));
  static_cast<void>(inspiration_list_pretty(store->inspirations, 2));
  return 0;
}
