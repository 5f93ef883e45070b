#include "platform/gtk/web_window.hpp"

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/json.hpp"
#include "base/large_buffer.hpp"
#include "base/log.hpp"
#include "platform/gtk/drag_relay.hpp"
#include "platform/gtk/x11_position.hpp"
#include "platform/page_channel.hpp"
#include "platform/window_events.hpp"

namespace vq::platform::gtk {
namespace {

// Runs in the page's top frame with `message` bound as an argument. WebKit
// reports a load finished once the document's resources are in, which can be
// before its module scripts have run: until the page's bridge is there,
// messages wait in the page, in order (bounded), and the bridge takes them
// as it installs itself (installHostReceiver in web/src/bridge/hostTransport.ts).
constexpr const char* kDeliverBody =
    "const host = window.__velquistHost;"
    "if (host && typeof host.deliver === 'function') { host.deliver(message); }"
    "else {"
    "  if (!Array.isArray(window.__velquistEarly)) window.__velquistEarly = [];"
    "  if (window.__velquistEarly.length < 256) window.__velquistEarly.push(message);"
    "}";

// WebKit can report a load finished while the document is still
// "interactive", before its module scripts have run. The page counts as
// loaded at its own load event, which comes after them.
constexpr const char* kAwaitLoadBody =
    "if (document.readyState === 'complete') return true;"
    "return new Promise((done) => window.addEventListener('load', () => done(true), { once: true }));";

struct DocumentWait {
  WebWindow* window;
  std::uint64_t document;
  bool ours;
};

bool has_scheme(std::string_view uri, std::string_view scheme) {
  if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (g_ascii_tolower(uri[i]) != scheme[i]) return false;
  return true;
}

WebKitHardwareAccelerationPolicy acceleration(bool compositing) {
  return compositing ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

WebKitSettings* view_settings(bool compositing) {
  WebKitSettings* s = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(s, acceleration(compositing));
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(s, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(s, FALSE);
  webkit_settings_set_default_charset(s, "utf-8");
  webkit_settings_set_enable_html5_local_storage(s, TRUE);
#ifdef VQ_TEST_HOOKS
  webkit_settings_set_enable_write_console_messages_to_stdout(s, TRUE);
#endif
  return s;
}

}  // namespace

WebWindow::WebWindow(WebKitWebContext* context, WebKitWebView* related, const WindowOptions& window_options,
                     const std::string& uri, Hooks hooks, std::uint64_t serial, bool compositing, ParcelStore& parcels)
    : label_(window_options.label),
      token_(new_view_token()),
      serial_(serial),
      hooks_(std::move(hooks)),
      parcels_(parcels),
      always_composited_(window_options.always_composited) {
  waits_ = g_cancellable_new();
  content_ = webkit_user_content_manager_new();
  std::string signal = fmt::format("script-message-received::{}", kMessageHandler);
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_script_message), this);
  webkit_user_content_manager_register_script_message_handler(content_, std::string(kMessageHandler).c_str());

  compositing_ = compositing || always_composited_;
  asked_transparent_ = window_options.transparent;
  // See-through needs a compositing manager: without one an alpha pixel shows
  // as its bare colour (black corners, grey panels).
  transparent_ = window_options.transparent && gdk_screen_is_composited(gdk_screen_get_default());
  file_drop_ = window_options.file_drop;
  make_view(context, related);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(window_);
  gtk_window_set_title(w, window_options.title.c_str());
  gtk_window_set_decorated(w, window_options.decorated);
  gtk_window_set_skip_taskbar_hint(w, window_options.skip_taskbar);
  gtk_window_set_focus_on_map(w, window_options.focus);
  gtk_window_set_default_size(w, window_options.size.width, window_options.size.height);
  if (window_options.position)
    gtk_window_move(w, window_options.position->x, window_options.position->y);
  else if (window_options.centred)
    gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  maximizable_ = window_options.maximizable;
  minimizable_ = window_options.minimizable;
  if (transparent_) {
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_)))
      gtk_widget_set_visual(window_, rgba);
    gtk_widget_set_app_paintable(window_, TRUE);
  }
  place_view();
  set_always_on_top(window_options.always_on_top);

  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  gtk_widget_add_events(window_, GDK_ENTER_NOTIFY_MASK);
  g_signal_connect(window_, "enter-notify-event", G_CALLBACK(on_enter), this);
  webkit_web_view_load_uri(view_, uri.c_str());
  first_uri_ = uri;
}

// The identity goes to the top frame of our own pages only: frames of other
// origins never see the token, so a call that carries it came from us. A
// window asked to be see-through that cannot be tells its page to draw opaque
// and square.
void WebWindow::add_page_scripts() {
  webkit_user_content_manager_remove_all_scripts(content_);
  std::string origin_pattern = std::string(kAppOrigin) + "/*";
  const gchar* allow[] = {origin_pattern.c_str(), nullptr};
  std::string source = identity_script(label_, token_);
  if (asked_transparent_ && !see_through()) source += "document.documentElement.dataset.opaqueWindow = '';";
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
}

void WebWindow::make_view(WebKitWebContext* context, WebKitWebView* related) {
  add_page_scripts();
  WebKitSettings* settings = view_settings(compositing_);
  // Every view after the first shares the first one's web process.
  GObject* view =
      related ? static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                                   "user-content-manager", content_, "settings", settings, nullptr))
              : static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                                   content_, "settings", settings, nullptr));
  g_object_unref(settings);
  view_ = WEBKIT_WEB_VIEW(view);
  if (see_through()) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  if (drop_handler_)
    drag_relay_ = std::make_unique<DragRelay>(GTK_WIDGET(view_), drop_handler_);
  else if (file_drop_)
    drag_relay_ = std::make_unique<DragRelay>(
        GTK_WIDGET(view_), [this](const DragReport& report) { return relay_file_drag(report); }, DragKinds::FilesOnly);
}

void WebWindow::place_view() {
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  // The keyboard goes to the view, also to a fresh one after a theme switch.
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// A fresh view in the same window, its web page made with the compositing
// now asked for: WebKit switching a live page in or out of compositing can
// crash the web process (software GL mid-draw). The page loads anew and
// reads its state from us, as at start.
void WebWindow::renew_view() {
  std::string uri = current_uri();
  if (!is_app_origin_uri(uri)) uri = first_uri_;
  drop_parcels();
  WebKitWebView* old = view_;
  int width = -1, height = -1;
  gtk_widget_get_size_request(GTK_WIDGET(old), &width, &height);
  drag_relay_.reset();
  g_signal_handlers_disconnect_by_data(old, this);
  g_object_ref(old);
  make_view(nullptr, old);
  gtk_container_remove(GTK_CONTAINER(window_), GTK_WIDGET(old));
  gtk_widget_destroy(GTK_WIDGET(old));
  g_object_unref(old);
  gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
  place_view();
  page_ready_ = false;
  loading_ours_ = false;
  load_failed_ = false;
  ++document_serial_;
  webkit_web_view_load_uri(view_, uri.c_str());
}

void WebWindow::renew_view_soon() {
  // From the main loop, never from inside a WebKit or settings callback.
  if (renewal_) return;
  renewal_ = g_idle_add(
      [](gpointer self) -> gboolean {
        auto* w = static_cast<WebWindow*>(self);
        w->renewal_ = 0;
        w->renew_view();
        return G_SOURCE_REMOVE;
      },
      this);
}

WebWindow::~WebWindow() {
  drop_parcels();
  g_cancellable_cancel(waits_);
  g_object_unref(waits_);
  drag_relay_.reset();
  if (position_check_) g_source_remove(position_check_);
  if (renewal_) g_source_remove(renewal_);
  g_signal_handlers_disconnect_by_data(content_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
  g_object_unref(content_);
}

std::string WebWindow::current_uri() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  return uri ? uri : "";
}

void WebWindow::set_always_on_top(bool on_top) {
  always_on_top_ = on_top;
  gtk_window_set_keep_above(GTK_WINDOW(window_), on_top);
}

// Files dragged in from the desktop reach the page as "window:file-drag":
// paths with the enter and the drop, the pointer in physical pixels.
bool WebWindow::relay_file_drag(const DragReport& report) {
  static constexpr const char* kTypes[] = {"enter", "over", "leave", "drop"};
  Json payload = Json::object();
  payload["type"] = kTypes[static_cast<int>(report.step)];
  if (report.step == DragStep::Enter || report.step == DragStep::Drop) {
    Json paths = Json::array();
    for (const auto& p : report.offer.paths) paths.push_back(path_text(p));
    payload["paths"] = std::move(paths);
  }
  if (report.step != DragStep::Leave) payload["position"] = Json{{"x", report.position.x}, {"y", report.position.y}};
  if (hooks_.own_event) hooks_.own_event(*this, window_events::kFileDrag, to_compact(payload));
  return true;
}

void WebWindow::set_compositing(bool on) {
  if ((on || always_composited_) == compositing_) return;
  compositing_ = on || always_composited_;
  renew_view_soon();
}

void WebWindow::set_drop_handler(DropHandler handler) {
  // One taker of outside drags per view: this one replaces the file drop.
  drag_relay_.reset();
  drop_handler_ = std::move(handler);
  file_drop_ = false;
  if (drop_handler_) drag_relay_ = std::make_unique<DragRelay>(GTK_WIDGET(view_), drop_handler_);
}

void WebWindow::deliver(ParcelStore::Text message) {
  // A page that is still loading has no listener yet: events sent to it wait
  // (a bounded few) and go once the page is there. Replies go at once: only
  // a running page can have asked.
  if (!page_ready_ && message->starts_with(R"({"kind":"event")")) {
    constexpr std::size_t kMaxHeld = 256;
    if (held_.size() < kMaxHeld) held_.push_back(std::move(message));
    return;
  }
  post_message(message);
}

void WebWindow::post_message(const ParcelStore::Text& message) {
  // Replies and events are for our own page only, never for whatever else the
  // view might show.
  if (!is_app_origin_uri(current_uri())) return;
  // A large one waits for this page to fetch it; the page gets its notice in
  // the message's place, in the same order as the others.
  std::optional<std::string> notice;
  if (message->size() >= kParcelBytes) notice = parcels_.put(view_, message);
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert_value(&args, "message", g_variant_new_string(notice ? notice->c_str() : message->c_str()));
  webkit_web_view_call_async_javascript_function(view_, kDeliverBody, -1, g_variant_dict_end(&args), nullptr, nullptr,
                                                 nullptr, nullptr, nullptr);
}

void WebWindow::drop_parcels() {
  if (parcels_.waiting(view_) == 0) return;
  parcels_.drop(view_);
  release_freed_memory();
}

void WebWindow::on_realize(GtkWidget* widget, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (w->maximizable_ && w->minimizable_) return;
  // With GDK_FUNC_ALL set, the other bits name the functions taken away.
  int taken = GDK_FUNC_ALL;
  if (!w->maximizable_) taken |= GDK_FUNC_MAXIMIZE;
  if (!w->minimizable_) taken |= GDK_FUNC_MINIMIZE;
  if (GdkWindow* g = gtk_widget_get_window(widget)) gdk_window_set_functions(g, static_cast<GdkWMFunction>(taken));
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  // The shell decides: the window's handler may keep it, else it is destroyed.
  if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::CloseRequested, {}, {}});
  return TRUE;
}

// Once the window manager is done framing or moving the window.
void WebWindow::check_position_soon() {
  if (position_check_) g_source_remove(position_check_);
  position_check_ = g_timeout_add(
      300,
      [](gpointer self) -> gboolean {
        auto* w = static_cast<WebWindow*>(self);
        w->position_check_ = 0;
        correct_kept_position(w->window_);
        return G_SOURCE_REMOVE;
      },
      this);
}

gboolean WebWindow::on_enter(GtkWidget*, GdkEventCrossing* e, gpointer self) {
  // Moves between the window and its view are no entering.
  if (e->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  auto* w = static_cast<WebWindow*>(self);
  if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::PointerEntered, {}, {}});
  return FALSE;
}

gboolean WebWindow::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WebWindow*>(self)->check_position_soon();
  return FALSE;
}

gboolean WebWindow::on_configure(GtkWidget* widget, GdkEventConfigure* e, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  w->check_position_soon();
  int scale = gtk_widget_get_scale_factor(widget);
  Point position{e->x, e->y};
  Size size{e->width, e->height};
  if (position != w->last_position_) {
    w->last_position_ = position;
    if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::Moved, position, size});
    if (w->hooks_.own_event)
      w->hooks_.own_event(*w, window_events::kMoved,
                          fmt::format("{{\"x\":{},\"y\":{}}}", position.x * scale, position.y * scale));
  }
  if (size != w->last_size_) {
    w->last_size_ = size;
    if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::Resized, position, size});
    if (w->hooks_.own_event)
      w->hooks_.own_event(*w, window_events::kResized,
                          fmt::format("{{\"width\":{},\"height\":{}}}", size.width * scale, size.height * scale));
  }
  return FALSE;
}

gboolean WebWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::FocusGained, {}, {}});
  return FALSE;
}

gboolean WebWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (w->hooks_.event) (void)w->hooks_.event(*w, WindowEvent{WindowEventKind::FocusLost, {}, {}});
  return FALSE;
}

void WebWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    log_line(fmt::format("[bridge] refused a call from {}: not a text message", w->label_));
    return;
  }
  GCharPtr text(jsc_value_to_string(value));
  if (w->hooks_.message) w->hooks_.message(*w, text.get());
}

void WebWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (event == WEBKIT_LOAD_STARTED) {
    const gchar* uri = webkit_web_view_get_uri(view);
    w->loading_ours_ = uri && is_app_origin_uri(uri);
    w->load_failed_ = false;
    if (w->loading_ours_ && w->hooks_.load) w->hooks_.load(*w, PageLoad::Started);
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    // A new document: events wait until it has loaded. What is held stays
    // for it: it was sent to the window while no page listened (a window's
    // first load commits well after the window is made and asked for
    // things). A load refused or failed before this point leaves the old
    // page listening.
    w->page_ready_ = false;
    ++w->document_serial_;
    // Parcels sent to the page before are for a page that is gone.
    w->drop_parcels();
  } else if (event == WEBKIT_LOAD_FINISHED) {
    bool ours = w->loading_ours_ && !w->load_failed_;
    w->loading_ours_ = false;
    if (!w->page_ready_ && is_app_origin_uri(w->current_uri()))
      w->await_document_loaded(ours);
    else if (ours)
      w->document_loaded(true);
  }
}

void WebWindow::await_document_loaded(bool ours) {
  auto* wait = new DocumentWait{this, document_serial_, ours};
  webkit_web_view_call_async_javascript_function(
      view_, kAwaitLoadBody, -1, nullptr, nullptr, nullptr, waits_,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<DocumentWait> asked(static_cast<DocumentWait*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) g_object_unref(value);
        const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        if (error) g_error_free(error);
        // Cancelled: the window is gone. Another document: its own wait runs.
        if (cancelled || asked->window->document_serial_ != asked->document) return;
        asked->window->document_loaded(asked->ours);
      },
      wait);
}

void WebWindow::document_loaded(bool ours) {
  if (!page_ready_ && is_app_origin_uri(current_uri())) {
    page_ready_ = true;
    for (const auto& message : std::exchange(held_, {})) post_message(message);
  }
  if (!ours || !hooks_.load) return;
  hooks_.load(*this, loaded_once_ ? PageLoad::Reloaded : PageLoad::Finished);
  loaded_once_ = true;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  auto refuse = [&](const std::string& what) {
    log_line(fmt::format("[webview] refused {} in {}", what, w->label_));
    webkit_policy_decision_ignore(decision);
    return TRUE;
  };
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      return refuse(fmt::format("a new window for {}", uri ? uri : ""));
    }
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Our pages, empty frames, and web pages in embedded frames; a top-level
      // load of a web page is stopped when its response comes (below).
      if (is_app_origin_uri(uri) || uri == "about:blank" || uri == "about:srcdoc" || has_scheme(uri, "https") ||
          has_scheme(uri, "http"))
        return FALSE;
      return refuse(fmt::format("navigation to {}", uri));
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      std::string uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      if (is_app_origin_uri(uri)) return FALSE;
      return refuse(fmt::format("navigation away to {}", uri));
    }
    default:
      return FALSE;
  }
}

gboolean WebWindow::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  w->load_failed_ = true;
  if (uri && is_app_origin_uri(uri)) {
    log_line(fmt::format("[webview] the page of {} failed to load: {}", w->label_, error ? error->message : ""));
    return FALSE;
  }
  // A failed load elsewhere must not replace our page with an error page.
  return TRUE;
}

gboolean WebWindow::on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
  return TRUE;  // right-click menus are the pages' own
}

void WebWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  log_line(fmt::format("[webview] the page of {} stopped ({}); reloading", w->label_,
                       reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory"));
  // A fresh view (and web process): the page reads its state from us
  // again, as at start.
  w->renew_view_soon();
}

}  // namespace vq::platform::gtk
