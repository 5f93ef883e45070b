/*
 * Answers the commands a page sends to the shell itself, written as a prefix, a module, a bar and
 * an operation. run_shell_op splits the command, asks the manifest whether the calling window may
 * use it, and passes it to the window, event or app handler. Window and app operations are rows of
 * constant tables, which also feed shell_op_names, so a new row is both callable and listed.
 * Failures come back as error texts, and operations with nothing to report answer null.
 */
#include "platform/shell_ops.hpp"

#include <fmt/format.h>

#include "base/json_read.hpp"
#include "platform/page_channel.hpp"

namespace vq::platform {
namespace {

constexpr std::string_view kPrefix = "plugin:";

// Windows and monitors are kept in logical units while pages get physical ones: at scale 2 the
// point (100, 50) goes out as (200, 100).
Json physical_point(Point p, int scale) { return Json{{"x", p.x * scale}, {"y", p.y * scale}}; }
Json physical_size(Size s, int scale) { return Json{{"width", s.width * scale}, {"height", s.height * scale}}; }

// Uses the monitor's own scale, so two monitors with different scales are each converted by their
// own factor.
Json monitor_json(const Monitor& m) {
  return Json{{"name", m.name},
              {"position", physical_point({m.geometry.x, m.geometry.y}, m.scale)},
              {"size", physical_size({m.geometry.width, m.geometry.height}, m.scale)},
              {"workArea",
               {{"position", physical_point({m.work_area.x, m.work_area.y}, m.scale)},
                {"size", physical_size({m.work_area.width, m.work_area.height}, m.scale)}}},
              {"scaleFactor", m.scale}};
}

// Gives an operation without a value the same result type as the queries: success becomes JSON
// null, failure keeps its error.
Result<Json> done(Status s) {
  if (!s) return s.take_error();
  return Json(nullptr);
}

// One operation on the caller's own window, with its state read once.
using WindowOpFn = Result<Json> (*)(Platform& p, std::string_view label, const WindowState& st, const Json& args);

// A row of the window table. The function is a plain pointer, so the lambdas must not capture;
// what they need comes in through the four parameters.
struct WindowOp {
  std::string_view name;
  WindowOpFn run;
};

// Logical units, from the outer size: a window at x 100 that is 800 wide has its centre at x 500.
Point centre_of(const WindowState& st) {
  return {st.position.x + st.outer_size.width / 2, st.position.y + st.outer_size.height / 2};
}

// The window operations the shell offers; the manifest grants each page its own.
constexpr WindowOp kWindowOps[] = {
    {"start_dragging",
     [](Platform& p, std::string_view l, const WindowState&, const Json&) { return done(p.start_dragging(l)); }},
    {"close", [](Platform& p, std::string_view l, const WindowState&, const Json&) { return done(p.close_window(l)); }},
    {"minimize",
     [](Platform& p, std::string_view l, const WindowState&, const Json&) { return done(p.minimize_window(l)); }},
    {"toggle_maximize", [](Platform& p, std::string_view l, const WindowState& st,
                           const Json&) { return done(st.maximized ? p.unmaximize_window(l) : p.maximize_window(l)); }},
    {"internal_toggle_maximize",
     [](Platform& p, std::string_view l, const WindowState& st, const Json&) {
       // The direction is chosen from the state window_op read just before, so the page need not
       // know whether the window is maximized.
       return done(st.maximized ? p.unmaximize_window(l) : p.maximize_window(l));
     }},
    {"set_title",
     [](Platform& p, std::string_view l, const WindowState&, const Json& args) -> Result<Json> {
       // A missing or non-text value ends here, before the title is touched.
       auto title = required_field(args, "value", as_text);
       if (!title) return title.take_error();
       return done(p.set_title(l, title.value()));
     }},
    {"is_maximized",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return Json(st.maximized);
     }},
    {"is_minimized",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return Json(st.minimized);
     }},
    {"is_visible",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> { return Json(st.visible); }},
    {"is_focused",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> { return Json(st.focused); }},
    {"is_decorated",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return Json(st.decorated);
     }},
    {"is_resizable",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return Json(st.resizable);
     }},
    {"is_always_on_top",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return Json(st.always_on_top);
     }},
    {"scale_factor",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> { return Json(st.scale); }},
    {"title",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> { return Json(st.title); }},
    {"inner_size",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return physical_size(st.size, st.scale);
     }},
    {"outer_size",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return physical_size(st.outer_size, st.scale);
     }},
    {"inner_position",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return physical_point(st.position, st.scale);
     }},
    {"outer_position",
     [](Platform&, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       return physical_point(st.position, st.scale);
     }},
    {"cursor_position",
     [](Platform& p, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       // The pointer is on the whole screen, but it is scaled by the caller's window scale, not by
       // that of the monitor it is over.
       return physical_point(p.pointer().position, st.scale);
     }},
    {"get_all_windows",
     [](Platform& p, std::string_view, const WindowState&, const Json&) -> Result<Json> {
       // Labels of all windows, not just the caller's; other windows can be listed here but not
       // operated on.
       return Json(p.window_labels());
     }},
    {"available_monitors",
     [](Platform& p, std::string_view, const WindowState&, const Json&) -> Result<Json> {
       Json out = Json::array();
       for (const auto& m : p.monitors()) out.push_back(monitor_json(m));
       return out;
     }},
    {"primary_monitor",
     [](Platform& p, std::string_view, const WindowState&, const Json&) -> Result<Json> {
       // The list is a temporary that the loop keeps alive; m refers into it, so the JSON is built
       // before returning. With no monitor marked primary the answer is null, not an error.
       for (const auto& m : p.monitors())
         if (m.primary) return monitor_json(m);
       return Json(nullptr);
     }},
    {"current_monitor",
     [](Platform& p, std::string_view, const WindowState& st, const Json&) -> Result<Json> {
       // The centre decides for a window lying across two monitors, and a centre outside them all
       // gets the nearest one.
       return monitor_json(p.monitor_at(centre_of(st)));
     }},
    {"monitor_from_point",
     [](Platform& p, std::string_view, const WindowState& st, const Json& args) -> Result<Json> {
       auto x = required_field(args, "x", as_number);
       if (!x) return x.take_error();
       auto y = required_field(args, "y", as_number);
       if (!y) return y.take_error();
       // Pages send physical coordinates, so they are divided back to logical ones: x 2501 at
       // scale 2 becomes 1250, the fraction being dropped. A scale of zero or less counts as 1,
       // which avoids dividing by zero.
       int scale = st.scale > 0 ? st.scale : 1;
       return monitor_json(p.monitor_at({static_cast<int>(x.value()) / scale, static_cast<int>(y.value()) / scale}));
     }},
};

// The state is read before the name is looked up, so a window whose state cannot be read gives
// that error even for an unknown operation. Each operation works on this one snapshot; what it
// changes does not show in st.
Result<Json> window_op(Platform& p, std::string_view label, std::string_view op, const Json& args) {
  auto state = p.window_state(label);
  if (!state) return state.take_error();
  for (const auto& known : kWindowOps)
    if (known.name == op) return known.run(p, label, state.value(), args);
  return err(fmt::format("shell operation window|{} is not available", op));
}

// Accepts the target as a bare label or as an object with a label field, whose kind is not looked
// at. Other types, null included, are an error naming what was expected.
Result<std::string> emit_target(const Json& args) {
  auto it = args.find("target");
  if (it == args.end()) return err("missing field `target`");
  if (it->is_string()) return it->get<std::string>();
  // {"kind":"AnyLabel","label":"..."}
  if (it->is_object()) {
    auto label = required_field(*it, "label", as_text);
    if (!label) return label.take_error();
    return label.value();
  }
  return err(invalid_type(*it, "a window label"));
}

// event_op compares against these two by index and then against "emit" by text. A third name would
// be listed by shell_op_names but still refused there until event_op handles it.
constexpr std::string_view kEventOps[] = {"emit", "emit_to"};

Result<Json> event_op(Platform& p, std::string_view op, const Json& args) {
  if (op != kEventOps[0] && op != kEventOps[1])
    return err(fmt::format("shell operation event|{} is not available", op));
  auto event = required_field(args, "event", as_text);
  if (!event) return event.take_error();
  // Checked before anything is sent, since event messages and their parcel notices count on names
  // without quotes or escapes.
  if (!is_valid_event_name(event.value())) return err(fmt::format("invalid event name: {}", event.value()));
  // An event without a payload is sent with null, so the message always has a payload.
  Json payload = args.contains("payload") ? args["payload"] : Json(nullptr);
  if (op == "emit") {
    p.emit(event.value(), payload);
    return Json(nullptr);
  }
  // Only emit_to gets this far; emit has returned above and never needs a target.
  auto target = emit_target(args);
  if (!target) return target.take_error();
  p.emit_to(target.value(), event.value(), payload);
  return Json(nullptr);
}

// Pairs an operation with the Manifest field it reads, through a pointer to member, so app_op
// needs no branch for each field.
struct AppOp {
  std::string_view name;
  std::string Manifest::*value;
};
constexpr AppOp kAppOps[] = {
    {"name", &Manifest::product_name}, {"version", &Manifest::version}, {"identifier", &Manifest::identifier}};

Result<Json> app_op(const Manifest& m, std::string_view op) {
  for (const auto& known : kAppOps)
    if (known.name == op) return Json(m.*(known.value));
  return err(fmt::format("shell operation app|{} is not available", op));
}

}  // namespace

// Looks at the prefix only: a command may pass here and still be refused by run_shell_op as
// malformed, not allowed or not available.
bool is_shell_op(std::string_view command) { return command.starts_with(kPrefix); }

// The names come without the prefix, as "window|close" or "event|emit", the same form run_shell_op
// splits at the bar.
std::vector<std::string> shell_op_names() {
  std::vector<std::string> names;
  for (const auto& op : kWindowOps) names.push_back(fmt::format("window|{}", op.name));
  for (std::string_view op : kEventOps) names.push_back(fmt::format("event|{}", op));
  for (const auto& op : kAppOps) names.push_back(fmt::format("app|{}", op.name));
  return names;
}

Result<Json> run_shell_op(Platform& platform, const Manifest& manifest, std::string_view caller,
                          std::string_view command, const Json& args) {
  std::string_view rest = command.substr(kPrefix.size());
  auto bar = rest.find('|');
  if (!is_shell_op(command) || bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size())
    return err(fmt::format("Command {} not found", command));
  // For "plugin:window|close" rest is "window|close" and bar is 6, which gives the module "window"
  // and the operation "close". An empty module or operation has been turned away above.
  std::string_view module = rest.substr(0, bar);
  std::string_view op = rest.substr(bar + 1);
  // Permission comes before the lookup, so an operation the manifest does not grant is reported as
  // not allowed, whether or not it exists.
  if (!page_may_call(manifest, caller, module, op))
    return err(fmt::format("{}|{} not allowed on window {}", module, op, caller));

  if (module == "window") {
    // A page acts on its own window only, whatever label it names.
    if (auto label = args.find("label"); label != args.end() && !label->is_null()) {
      // A missing or null label means the caller's own window. The type test must stay first,
      // because get_ref throws on a value that is not a string.
      if (!label->is_string() || label->get_ref<const std::string&>() != caller)
        return err(fmt::format("window|{} not allowed on another window than {}", op, caller));
    }
    // The caller's label goes in, not the one from the arguments, so the operation cannot reach
    // another window.
    return window_op(platform, caller, op, args);
  }
  if (module == "event") return event_op(platform, op, args);
  if (module == "app") return app_op(manifest, op);
  // Reached when the manifest grants a module that has no handler here.
  return err(fmt::format("shell operation {}|{} is not available", module, op));
}

}  // namespace vq::platform
