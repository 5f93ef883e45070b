/*
 * Turns the state of the two windows into JSON text and back, loads and writes it as a file, and
 * tests whether a rectangle lies on a monitor. The library's values stand at the top level of the
 * document and the whiteboard's under "canvas"; read_rect_key serves both levels. Parsing is all
 * or nothing: the readers throw at any depth, and parse_idea_window_state catches that and returns
 * the defaults.
 */
#include "inspiration/idea_window_state.hpp"

#include <limits>

#include "base/files.hpp"
#include "base/json.hpp"

namespace vq {
namespace {

// Carries no detail, because every fault has the same outcome; it does not leave
// parse_idea_window_state.
struct Unusable {};

std::optional<std::int32_t> read_coord(const Json& v) {
  if (v.is_null()) return std::nullopt;
  // Has to come before the signed case, which also accepts unsigned numbers: 18446744073709551615
  // read as signed would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    auto n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) throw Unusable{};
    return static_cast<std::int32_t>(n);
  }
  if (v.is_number_integer()) {
    auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) throw Unusable{};
    return static_cast<std::int32_t>(n);
  }
  throw Unusable{};
}

bool read_flag(const Json& v) {
  if (!v.is_boolean()) throw Unusable{};
  return v.get<bool>();
}

// Reads x, y, w, h and maximized into the given slots; other keys are skipped.
template <typename T>
bool read_rect_key(const std::string& key, const Json& v, T& into) {
  if (key == "x")
    into.x = read_coord(v);
  else if (key == "y")
    into.y = read_coord(v);
  else if (key == "w")
    into.w = read_coord(v);
  else if (key == "h")
    into.h = read_coord(v);
  else if (key == "maximized")
    into.maximized = read_flag(v);
  else
    return false;
  return true;
}

CanvasGeom read_canvas(const Json& v) {
  CanvasGeom g;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) read_rect_key(it.key(), it.value(), g);
    return g;
  }
  // The array form: up to five values in key order.
  if (v.is_array() && v.size() <= 5) {
    // A shorter array leaves the remaining fields at their defaults: [10, 20, 800, 600] sets the
    // rectangle and keeps maximized false.
    static const char* const keys[] = {"x", "y", "w", "h", "maximized"};
    for (std::size_t i = 0; i < v.size(); ++i) read_rect_key(keys[i], v[i], g);
    return g;
  }
  throw Unusable{};
}

Json coord(const std::optional<std::int32_t>& v) { return v ? Json(*v) : Json(nullptr); }

}  // namespace

MainWinState parse_idea_window_state(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed || !parsed.value().is_object()) return {};
  try {
    MainWinState s;
    for (auto it = parsed.value().begin(); it != parsed.value().end(); ++it) {
      // A key that is neither one of these five nor "pin" or "canvas" is passed over without
      // looking at its value.
      if (read_rect_key(it.key(), it.value(), s)) continue;
      if (it.key() == "pin")
        s.pin = read_flag(it.value());
      else if (it.key() == "canvas")
        s.canvas = it.value().is_null() ? std::nullopt : std::optional(read_canvas(it.value()));
    }
    return s;
  } catch (const Unusable&) {
    return {};
  }
}

std::string idea_window_state_text(const MainWinState& s) {
  Json doc = Json::object();
  doc["x"] = coord(s.x);
  doc["y"] = coord(s.y);
  doc["w"] = coord(s.w);
  doc["h"] = coord(s.h);
  doc["pin"] = s.pin;
  doc["maximized"] = s.maximized;
  if (s.canvas) {
    Json c = Json::object();
    c["x"] = coord(s.canvas->x);
    c["y"] = coord(s.canvas->y);
    c["w"] = coord(s.canvas->w);
    c["h"] = coord(s.canvas->h);
    c["maximized"] = s.canvas->maximized;
    doc["canvas"] = std::move(c);
  } else {
    doc["canvas"] = nullptr;
  }
  return to_pretty(doc);
}

MainWinState load_idea_window_state(const std::filesystem::path& file) {
  auto text = read_file(file);
  if (!text) return {};
  return parse_idea_window_state(text.value());
}

bool write_idea_window_state(const std::filesystem::path& file, const MainWinState& state) {
  return static_cast<bool>(write_file_atomic(file, idea_window_state_text(state)));
}

bool rect_on_any_monitor(const std::vector<platform::Monitor>& monitors, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h) {
  // Summed in 64 bits, since x + w may exceed the 32-bit range.
  const std::int64_t right = std::int64_t{x} + w, bottom = std::int64_t{y} + h;
  for (const auto& m : monitors) {
    // Monitor geometry is multiplied by the monitor's own scale to match the physical pixels of
    // the arguments: a width of 1920 at scale 2 spans 3840.
    const std::int64_t ml = std::int64_t{m.geometry.x} * m.scale, mt = std::int64_t{m.geometry.y} * m.scale;
    const std::int64_t mr = ml + std::int64_t{m.geometry.width} * m.scale;
    const std::int64_t mb = mt + std::int64_t{m.geometry.height} * m.scale;
    // Touching edges do not count: with a monitor that ends at 1920, a window at x = 1920 is off
    // it.
    if (ml < right && x < mr && mt < bottom && y < mb) return true;
  }
  return false;
}

}  // namespace vq
