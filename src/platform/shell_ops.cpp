#include "platform/shell_ops.hpp"

#include <fmt/format.h>

#include "base/json_read.hpp"
#include "platform/page_channel.hpp"

namespace vq::platform {
namespace {

constexpr std::string_view kPrefix = "plugin:";

Json physical_point(Point p, int scale) { return Json{{"x", p.x * scale}, {"y", p.y * scale}}; }
Json physical_size(Size s, int scale) { return Json{{"width", s.width * scale}, {"height", s.height * scale}}; }

Json monitor_json(const Monitor& m) {
  return Json{{"name", m.name},
              {"position", physical_point({m.geometry.x, m.geometry.y}, m.scale)},
              {"size", physical_size({m.geometry.width, m.geometry.height}, m.scale)},
              {"workArea",
               {{"position", physical_point({m.work_area.x, m.work_area.y}, m.scale)},
                {"size", physical_size({m.work_area.width, m.work_area.height}, m.scale)}}},
              {"scaleFactor", m.scale}};
}

Result<Json> done(Status s) {
  if (!s) return s.take_error();
  return Json(nullptr);
}

Result<Json> window_op(Platform& p, std::string_view label, std::string_view op, const Json& args) {
  auto state = p.window_state(label);
  if (!state) return state.take_error();
  const WindowState& st = state.value();
  if (op == "start_dragging") return done(p.start_dragging(label));
  if (op == "close") return done(p.close_window(label));
  if (op == "minimize") return done(p.minimize_window(label));
  if (op == "toggle_maximize" || op == "internal_toggle_maximize")
    return done(st.maximized ? p.unmaximize_window(label) : p.maximize_window(label));
  if (op == "set_title") {
    auto title = required_field(args, "value", as_text);
    if (!title) return title.take_error();
    return done(p.set_title(label, title.value()));
  }
  if (op == "is_maximized") return Json(st.maximized);
  if (op == "is_minimized") return Json(st.minimized);
  if (op == "is_visible") return Json(st.visible);
  if (op == "is_focused") return Json(st.focused);
  if (op == "is_decorated") return Json(st.decorated);
  if (op == "is_resizable") return Json(st.resizable);
  if (op == "is_always_on_top") return Json(st.always_on_top);
  if (op == "scale_factor") return Json(st.scale);
  if (op == "title") return Json(st.title);
  if (op == "inner_size") return physical_size(st.size, st.scale);
  if (op == "outer_size") return physical_size(st.outer_size, st.scale);
  if (op == "inner_position" || op == "outer_position") return physical_point(st.position, st.scale);
  if (op == "cursor_position") return physical_point(p.pointer().position, st.scale);
  if (op == "get_all_windows") return Json(p.window_labels());
  if (op == "available_monitors") {
    Json out = Json::array();
    for (const auto& m : p.monitors()) out.push_back(monitor_json(m));
    return out;
  }
  if (op == "primary_monitor") {
    for (const auto& m : p.monitors())
      if (m.primary) return monitor_json(m);
    return Json(nullptr);
  }
  if (op == "current_monitor") {
    Point centre{st.position.x + st.outer_size.width / 2, st.position.y + st.outer_size.height / 2};
    return monitor_json(p.monitor_at(centre));
  }
  if (op == "monitor_from_point") {
    auto x = required_field(args, "x", as_number);
    if (!x) return x.take_error();
    auto y = required_field(args, "y", as_number);
    if (!y) return y.take_error();
    int scale = st.scale > 0 ? st.scale : 1;
    return monitor_json(p.monitor_at({static_cast<int>(x.value()) / scale, static_cast<int>(y.value()) / scale}));
  }
  return err(fmt::format("shell operation window|{} is not available", op));
}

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

Result<Json> event_op(Platform& p, std::string_view op, const Json& args) {
  if (op != "emit" && op != "emit_to") return err(fmt::format("shell operation event|{} is not available", op));
  auto event = required_field(args, "event", as_text);
  if (!event) return event.take_error();
  if (!is_valid_event_name(event.value())) return err(fmt::format("invalid event name: {}", event.value()));
  Json payload = args.contains("payload") ? args["payload"] : Json(nullptr);
  if (op == "emit") {
    p.emit(event.value(), payload);
    return Json(nullptr);
  }
  auto target = emit_target(args);
  if (!target) return target.take_error();
  p.emit_to(target.value(), event.value(), payload);
  return Json(nullptr);
}

Result<Json> app_op(const Manifest& m, std::string_view op) {
  if (op == "name") return Json(m.product_name);
  if (op == "version") return Json(m.version);
  if (op == "identifier") return Json(m.identifier);
  return err(fmt::format("shell operation app|{} is not available", op));
}

}  // namespace

bool is_shell_op(std::string_view command) { return command.starts_with(kPrefix); }

Result<Json> run_shell_op(Platform& platform, const Manifest& manifest, std::string_view caller,
                          std::string_view command, const Json& args) {
  std::string_view rest = command.substr(kPrefix.size());
  auto bar = rest.find('|');
  if (!is_shell_op(command) || bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size())
    return err(fmt::format("Command {} not found", command));
  std::string_view module = rest.substr(0, bar);
  std::string_view op = rest.substr(bar + 1);
  if (!page_may_call(manifest, caller, module, op))
    return err(fmt::format("{}|{} not allowed on window {}", module, op, caller));

  if (module == "window") {
    // A page acts on its own window only, whatever label it names.
    if (auto label = args.find("label"); label != args.end() && !label->is_null()) {
      if (!label->is_string() || label->get_ref<const std::string&>() != caller)
        return err(fmt::format("window|{} not allowed on another window than {}", op, caller));
    }
    return window_op(platform, caller, op, args);
  }
  if (module == "event") return event_op(platform, op, args);
  if (module == "app") return app_op(manifest, op);
  return err(fmt::format("shell operation {}|{} is not available", module, op));
}

}  // namespace vq::platform
