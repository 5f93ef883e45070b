// window.json of the idea windows: where the library and whiteboard windows
// were, read at every start from a file the user may have edited.
#include "fuzz_support.hpp"
#include "inspiration/idea_window_state.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto state = parse_idea_window_state(fuzz::as_text(data, size));
  // What a move writes, the next start reads back.
  auto text = idea_window_state_text(state);
  fuzz::require(parse_idea_window_state(text) == state, "written window state reads back the same");
  // The placement check meets whatever numbers the file held.
  std::vector<platform::Monitor> monitors(2);
  monitors[0].geometry = {0, 0, 1920, 1080};
  monitors[1].geometry = {-2147483647, 2147483000, 2147483647, 2147483647};
  monitors[1].scale = 3;
  static_cast<void>(rect_on_any_monitor(monitors, state.x.value_or(0), state.y.value_or(0), state.w.value_or(0),
                                        state.h.value_or(0)));
  if (state.canvas) {
    const auto& c = *state.canvas;
    static_cast<void>(
        rect_on_any_monitor(monitors, c.x.value_or(0), c.y.value_or(0), c.w.value_or(0), c.h.value_or(0)));
  }
  return 0;
}
