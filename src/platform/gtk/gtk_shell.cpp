#include "platform/gtk/gtk_shell.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <thread>

#include "base/log.hpp"
#include "platform/gtk/caret_rest.hpp"
#include "platform/gtk/gtk_shell_impl.hpp"
#include "platform/gtk/test_hooks.hpp"
#include "platform/languages.hpp"
#include "platform/manifest_data.hpp"
#include "platform/page_channel.hpp"
#include "platform/program_restart.hpp"
#include "platform/shell_ops.hpp"

namespace vq::platform::gtk {
namespace {

std::thread::id g_main_thread;

struct MainJob {
  std::function<void()> fn;
};

gboolean run_main_job(gpointer data) {
  try {
    static_cast<MainJob*>(data)->fn();
  } catch (const std::exception& e) {
    log_line(fmt::format("[shell] a main-thread job failed: {}", e.what()));
  }
  return G_SOURCE_REMOVE;
}

void set_default_icon() {
  auto png = embedded_icon_png();
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return;
  if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
  }
  g_object_unref(loader);
}

std::vector<std::string> system_language_names() {
  std::vector<std::string> out;
  for (const gchar* const* n = g_get_language_names(); n && *n; ++n) out.emplace_back(*n);
  return out;
}

// Waits until the user closes it. Its text can be selected: it names files.
void show_start_failure(const std::string& title, const std::string& text) {
  test_hooks::start_failure_shown(text);
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* c = children; c; c = c->next)
    if (GTK_IS_LABEL(c->data)) gtk_label_set_selectable(GTK_LABEL(c->data), TRUE);
  g_list_free(children);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// The script engine compiles a function to machine code once it has run a
// few hundred times (500 by default). Much of the pages' code runs that often
// only while they start and is idle after, so its compiled code is kept for
// nothing: waiting ten times as long saves the web process 6-8 MB and leaves
// the work a change does, which runs far more often, compiled as before. A
// value already in the environment wins.
void set_script_engine_defaults() { g_setenv("JSC_thresholdForJITAfterWarmUp", "5000", FALSE); }

// Under a skin the views composite, and WebKit would paint their layers with
// Skia on GL. On software GL (llvmpipe) that paints no faster than Skia's own
// rasteriser, and what Skia's GL path makes is never all given back: each
// mode switch and each window shown under a skin left 0.5-1 MB of live
// memory in the web process for good (a long day took it past 700 MB).
// Painted on the CPU the layers' tiles are freed once done with, and the
// pages are small enough that a hardware GPU would gain them little; the
// compositor still composites, and blurs, on GL. A value already in the
// environment wins.
void set_painting_defaults() { g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE); }

// A composited view paints and composites on threads of its own, and glibc
// gives each thread an arena of its own: under a skin the web process held
// 100 MB and more of freed tiles and buffers in some fifty arenas (after the
// first large block freed, glibc keeps blocks up to 32 MiB in the arenas
// instead of mapping them). Two arenas, and blocks of 128 KiB and more mapped
// on their own and so given back when freed, keep a skin's day within some
// 100 MB of a plain theme's. glibc reads this as a process starts: the
// program's own process keeps its defaults (but for the successor of a
// restart, which inherits them), the web and network processes take these.
// A value already in the environment wins.
void set_allocator_defaults() {
  g_setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=131072", FALSE);
}

}  // namespace

void mark_main_thread() { g_main_thread = std::this_thread::get_id(); }

void require_main_thread(const char* what) {
  if (std::this_thread::get_id() == g_main_thread) return;
  log_line(fmt::format("[shell] {} called off the main thread", what));
  std::abort();
}

Result<std::unique_ptr<Shell>> create_gtk_shell(const Manifest& manifest, const std::filesystem::path& app_data_dir,
                                                std::span<const BundleFile> pages) {
  // Set before the web process starts: it takes the program's environment.
  set_script_engine_defaults();
  set_painting_defaults();
  set_allocator_defaults();
  if (!gtk_init_check(nullptr, nullptr)) return err("cannot open the display");
  mark_main_thread();
  g_set_application_name(manifest.product_name.c_str());
  set_default_icon();
  rest_carets_when_left_alone();
  return std::unique_ptr<Shell>(new GtkShell(manifest, app_data_dir, pages));
}

GtkShell::GtkShell(const Manifest& manifest, const std::filesystem::path& app_data_dir,
                   std::span<const BundleFile> pages)
    : manifest_(manifest), pages_(pages) {
  if (manifest_.asset_protocol) {
    auto folders = asset_scope_folders(manifest_, app_data_dir);
    if (!folders)
      log_line(fmt::format("[asset] {}", folders.error()));
    else
      for (const auto& f : folders.value()) assets_.add(f);
  }
  auto cache = std::filesystem::path(g_get_user_cache_dir()) / manifest_.identifier / "webview";
  server_ = std::make_unique<PageServer>(manifest_, pages_, assets_, app_data_dir / "webview", cache,
                                         web_languages_from_locale_names(system_language_names()));
}

GtkShell::~GtkShell() {
  tray_.reset();
  windows_.clear();
  server_.reset();
}

int GtkShell::run(ShellHooks hooks) {
  require_main_thread("run");
  hooks_ = std::move(hooks);
  for (const auto& w : manifest_.windows) {
    if (!w.create) continue;
    WindowOptions window_options = w.window_options;
    if (auto s = create_window(window_options); !s) {
      log_line(fmt::format("[shell] window {}: {}", window_options.label, s.error()));
      return 1;
    }
  }
  // Before anything else the loop does, pages' first calls included.
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer self) -> gboolean {
        auto* shell = static_cast<GtkShell*>(self);
        Status s = shell->hooks_.ready ? shell->hooks_.ready() : Status{};
        if (!s) {
          shell->exit_code_ = 1;
          // No page may load and call in while the message waits.
          shell->closing_ = true;
          shell->windows_.clear();
          show_start_failure(shell->manifest_.product_name, s.error());
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        }
        shell->ready_ = true;
        auto early = std::move(shell->early_calls_);
        for (auto& [label, call] : early) shell->handle_call(label, call.first, call.second);
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  running_ = true;
  gtk_main();
  running_ = false;
  closing_ = true;
  windows_.clear();
  return exit_code_;
}

bool GtkShell::wind_down(const std::function<bool()>& finished, std::chrono::milliseconds limit) {
  require_main_thread("wind_down");
  closing_ = true;
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!finished()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Short blocking turns: a job posted by a worker wakes the loop at once.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  return true;
}

void GtkShell::post_to_main(std::function<void()> job) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_main_job, new MainJob{std::move(job)},
                  [](gpointer data) { delete static_cast<MainJob*>(data); });
}

bool GtkShell::on_main_thread() const { return std::this_thread::get_id() == g_main_thread; }

void GtkShell::add_asset_scope(const std::filesystem::path& dir) { assets_.add(dir); }

Status GtkShell::restart() {
  VQ_TRY(spawn_successor());
  request_exit(0);
  return {};
}

void GtkShell::request_exit(int code) {
  exit_code_ = code;
  post_to_main([] { gtk_main_quit(); });
}

void GtkShell::emit(std::string_view event, JsonOut payload) {
  std::string message = event_message(event, std::move(payload));
  if (!on_main_thread()) {
    post_to_main([this, message = std::move(message)]() mutable { deliver_everywhere(std::move(message)); });
    return;
  }
  deliver_everywhere(std::move(message));
}

void GtkShell::emit_to(std::string_view label, std::string_view event, JsonOut payload) {
  std::string message = event_message(event, std::move(payload));
  if (!on_main_thread()) {
    post_to_main([this, label = std::string(label), message = std::move(message)]() mutable {
      deliver_to(label, 0, std::move(message));
    });
    return;
  }
  deliver_to(label, 0, std::move(message));
}

void GtkShell::deliver_everywhere(std::string message) {
  // One text for every window: a large one waits as each page's parcel.
  auto text = std::make_shared<const std::string>(std::move(message));
  for (auto& [label, e] : windows_) e.window->deliver(text);
}

void GtkShell::deliver_to(std::string_view label, std::uint64_t serial, std::string message) {
  WebWindow* w = find(label);
  if (!w || (serial != 0 && w->serial() != serial)) return;
  w->deliver(std::move(message));
}

void GtkShell::on_page_message(WebWindow& window, const std::string& text) {
  if (!ready_) {
    early_calls_.push_back({window.label(), {window.serial(), text}});
    return;
  }
  handle_call(window.label(), window.serial(), text);
}

void GtkShell::handle_call(const std::string& label, std::uint64_t serial, const std::string& text) {
  WebWindow* window = find(label);
  if (!window || window->serial() != serial) return;
  auto call = parse_page_call(text);
  if (!call) {
    log_line(fmt::format("[bridge] refused a call from {}: {}", label, call.error()));
    return;
  }
  SenderCheck check = check_sender(window->current_uri(), window->token(), call->token);
  if (check != SenderCheck::Accepted) {
    log_line(fmt::format("[bridge] refused {} from {}: {}", call->command, label, sender_check_text(check)));
    return;
  }
  std::int64_t id = call->id;
  ReplyFn reply = [this, label, serial, id](bool ok, JsonOut value) {
    std::string message = reply_message(id, ok, std::move(value));
    if (on_main_thread())
      deliver_to(label, serial, std::move(message));
    else
      post_to_main([this, label, serial, message = std::move(message)]() mutable {
        deliver_to(label, serial, std::move(message));
      });
  };
  if (is_shell_op(call->command)) {
    auto r = run_shell_op(*this, manifest_, label, call->command, call->args);
    reply(r.ok(), r ? std::move(r).value() : Json(r.error()));
    return;
  }
  if (!hooks_.command) {
    reply(false, Json(fmt::format("Command {} not found", call->command)));
    return;
  }
  hooks_.command(label, call->command, std::move(call->args), reply);
}

WebWindow* GtkShell::find(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.window.get();
}

GtkShell::Entry* GtkShell::entry(std::string_view label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

bool GtkShell::on_window_event(WebWindow& window, const WindowEvent& event) {
  Entry* e = entry(window.label());
  if (!e) return false;
  bool keep = e->handler ? e->handler(event) : false;
  if (event.kind == WindowEventKind::CloseRequested && !keep) {
    // Not from inside the window's own signal: destroy on the next turn.
    post_to_main([this, label = window.label(), serial = window.serial()] {
      if (WebWindow* w = find(label); w && w->serial() == serial) (void)destroy_window(label);
    });
  }
  return keep;
}

Status GtkShell::create_window(const WindowOptions& window_options) {
  require_main_thread("create_window");
  if (closing_) return err("the program is closing");
  if (window_options.label.empty()) return err("a window needs a label");
  if (find(window_options.label)) return err(fmt::format("a window labelled {} already exists", window_options.label));
  WebKitWebView* related = windows_.empty() ? nullptr : windows_.begin()->second.window->view();
  std::string page = "index.html";
  for (const auto& w : manifest_.windows)
    if (w.window_options.label == window_options.label) page = w.url;

  WebWindow::Hooks hooks;
  hooks.message = [this](WebWindow& w, const std::string& text) { on_page_message(w, text); };
  hooks.load = [this](WebWindow& w, PageLoad event) {
    if (event != PageLoad::Started) test_hooks::page_finished(*this, w);
    if (hooks_.page_loaded) hooks_.page_loaded(w.label(), event);
  };
  hooks.event = [this](WebWindow& w, const WindowEvent& event) { return on_window_event(w, event); };
  hooks.own_event = [](WebWindow& w, std::string_view event, std::string payload) {
    w.deliver(event_message(event, JsonText{std::move(payload)}));
  };
  auto window =
      std::make_unique<WebWindow>(server_->context(), related, window_options, app_page_uri(page, window_options.route),
                                  std::move(hooks), next_serial_++, compositing_, server_->parcels());
  test_hooks::window_created(*this, *window);
  Entry& e = windows_[window_options.label];
  e.window = std::move(window);
  e.min_size = window_options.min_size;
  e.max_size = window_options.max_size;
  if (!window_options.resizable) {
    gtk_widget_set_size_request(GTK_WIDGET(e.window->view()), window_options.size.width, window_options.size.height);
    gtk_window_set_resizable(e.window->window(), FALSE);
  }
  apply_size_limits(e);
  if (window_options.visible) gtk_widget_show(GTK_WIDGET(e.window->window()));
  return {};
}

bool GtkShell::has_window(std::string_view label) const {
  require_main_thread("has_window");
  return find(label) != nullptr;
}

std::vector<std::string> GtkShell::window_labels() const {
  require_main_thread("window_labels");
  std::vector<std::string> out;
  for (const auto& [label, e] : windows_) out.push_back(label);
  return out;
}

Status GtkShell::destroy_window(std::string_view label) {
  require_main_thread("destroy_window");
  auto it = windows_.find(label);
  if (it == windows_.end()) return err(window_not_found_text(label));
  Entry gone = std::move(it->second);
  windows_.erase(it);
  if (gone.handler) (void)gone.handler(WindowEvent{WindowEventKind::Destroyed, {}, {}});
  return {};
}

Status GtkShell::close_window(std::string_view label) {
  require_main_thread("close_window");
  Entry* e = entry(label);
  if (!e) return err(window_not_found_text(label));
  bool keep = e->handler ? e->handler(WindowEvent{WindowEventKind::CloseRequested, {}, {}}) : false;
  if (!keep) return destroy_window(label);
  return {};
}

Status GtkShell::set_drop_handler(std::string_view label, DropHandler handler) {
  require_main_thread("set_drop_handler");
  WebWindow* w = find(label);
  if (!w) return err(window_not_found_text(label));
  w->set_drop_handler(std::move(handler));
  return {};
}

void GtkShell::set_compositing(bool on) {
  require_main_thread("set_compositing");
  if (on == compositing_) return;
  compositing_ = on;
  for (auto& [label, e] : windows_) e.window->set_compositing(on);
}

Status GtkShell::set_window_event_handler(std::string_view label, WindowEventHandler handler) {
  require_main_thread("set_window_event_handler");
  Entry* e = entry(label);
  if (!e) return err(window_not_found_text(label));
  e->handler = std::move(handler);
  return {};
}

}  // namespace vq::platform::gtk
