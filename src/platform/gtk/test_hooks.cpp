#ifdef VQ_TEST_HOOKS
#include <cstdlib>

#include "base/http_fetch.hpp"
// The desktop tests drive pages through these:
//   VELQUIST_TEST_SCRIPT  a script run in every page once it has loaded
//   VELQUIST_TEST_LOG     a file that gets "<label> <text>" lines (and the message of a
//                         refused start as "start-failure <text>")
//   VELQUIST_TEST_REQUESTS  when set, every request a page makes is logged as
//                         "<label> request <address>" (data: addresses as "data:")
//   VELQUIST_TEST_TLS_CERT  a PEM certificate the pages accept for 127.0.0.1,
//                         so a test can serve https from this machine
// A page script talks back through the extra handler "velquistTest":
//   {"log": text}                               a line in the log
//   {"emit": event, "payload": p}                the host emits to every window
//   {"emit_to": label, "event": e, "payload": p} the host emits to one window
//   {"open": label, "route": r, "width": w, "height": h}   a further window, titled label
#include <fmt/format.h>

#include <cstdlib>
#include <fstream>

#include "base/files.hpp"
#include "base/log.hpp"
#include "platform/gtk/gtk_shell_impl.hpp"
#include "platform/gtk/test_hooks.hpp"

namespace vq::platform::gtk::test_hooks {
namespace {

void append_log(const std::string& label, const std::string& text) {
  const char* path = std::getenv("VELQUIST_TEST_LOG");
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::app);
  out << label << ' ' << text << '\n';
}

struct HandlerData {
  GtkShell* shell;
  std::string label;
};

void on_test_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* d = static_cast<HandlerData*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  GCharPtr text(jsc_value_to_string(value));
  auto parsed = parse_json(text.get());
  if (!parsed || !parsed->is_object()) return;
  const Json& m = parsed.value();
  if (m.contains("log") && m["log"].is_string()) append_log(d->label, m["log"].get<std::string>());
  Json payload = m.value("payload", Json(nullptr));
  if (m.contains("emit") && m["emit"].is_string()) d->shell->emit(m["emit"].get<std::string>(), payload);
  if (m.contains("emit_to") && m["emit_to"].is_string() && m.contains("event") && m["event"].is_string())
    d->shell->emit_to(m["emit_to"].get<std::string>(), m["event"].get<std::string>(), payload);
  if (m.contains("open") && m["open"].is_string()) {
    WindowOptions window_options;
    window_options.label = m["open"].get<std::string>();
    window_options.title = window_options.label;  // for the tests to find it by
    window_options.route = m.value("route", std::string());
    window_options.size = {m.value("width", 320), m.value("height", 400)};
    window_options.decorated = false;
    window_options.visible = false;
    if (auto s = d->shell->create_window(window_options); !s) append_log(d->label, "open failed: " + s.error());
  }
}

void on_resource_load(WebKitWebView*, WebKitWebResource*, WebKitURIRequest* request, gpointer data) {
  std::string uri = webkit_uri_request_get_uri(request);
  if (uri.rfind("data:", 0) == 0) uri = "data:";
  append_log(*static_cast<std::string*>(data), "request " + uri);
}

void accept_test_certificate(WebWindow& window) {
  const char* path = std::getenv("VELQUIST_TEST_TLS_CERT");
  if (!path || !*path) return;
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(path, &error);
  if (!certificate) {
    log_line(fmt::format("[test] cannot read {}: {}", path, error ? error->message : "?"));
    g_clear_error(&error);
    return;
  }
  webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(window.view()), certificate,
                                                    "127.0.0.1");
  g_object_unref(certificate);
}

}  // namespace

void window_created(GtkShell& shell, WebWindow& window) {
  accept_test_certificate(window);
  if (const char* requests = std::getenv("VELQUIST_TEST_REQUESTS"); requests && *requests) {
    g_signal_connect_data(
        window.view(), "resource-load-started", G_CALLBACK(on_resource_load), new std::string(window.label()),
        [](gpointer p, GClosure*) { delete static_cast<std::string*>(p); }, GConnectFlags(0));
  }
  auto* data = new HandlerData{&shell, window.label()};
  g_signal_connect_data(
      window.content_manager(), "script-message-received::velquistTest", G_CALLBACK(on_test_message), data,
      [](gpointer p, GClosure*) { delete static_cast<HandlerData*>(p); }, GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler(window.content_manager(), "velquistTest");
}

void page_finished(GtkShell&, WebWindow& window) {
  append_log(window.label(), "page-loaded");
  // Lets link titles be fetched from the test's own server on 127.0.0.1.
  if (const char* port = std::getenv("VELQUIST_TEST_FETCH_PORT"); port && *port)
    set_private_fetch_port(static_cast<std::uint16_t>(std::strtoul(port, nullptr, 10)));
  const char* path = std::getenv("VELQUIST_TEST_SCRIPT");
  if (!path || !*path) return;
  auto script = read_file(path);
  if (!script) {
    log_line(fmt::format("[test] cannot read {}: {}", path, script.error()));
    return;
  }
  webkit_web_view_evaluate_javascript(window.view(), script->c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void start_failure_shown(const std::string& text) { append_log("start-failure", text); }

}  // namespace vq::platform::gtk::test_hooks
#endif
