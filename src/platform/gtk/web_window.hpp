#pragma once
// One window of the program: a GTK toplevel holding a web view that shows our
// page, with its own secret token and script message handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/gtk_common.hpp"
#include "platform/parcels.hpp"
#include "platform/windows.hpp"

namespace vq::platform::gtk {

class DragRelay;

class WebWindow {
 public:
  struct Hooks {
    // A text the page posted to our message handler (not yet checked).
    std::function<void(WebWindow&, const std::string&)> message;
    std::function<void(WebWindow&, PageLoad)> load;
    // Returns true to keep the window (CloseRequested only).
    std::function<bool(WebWindow&, const WindowEvent&)> event;
    // Page-facing events about this window alone ("window:moved", ...).
    std::function<void(WebWindow&, std::string_view event, std::string payload_json)> own_event;
  };

  // `related` (may be null) shares its web process with the new view.
  // `compositing`: as Windows::set_compositing last asked. `parcels`: where
  // this window's large messages wait for its page (the page server's).
  WebWindow(WebKitWebContext* context, WebKitWebView* related, const WindowOptions& window_options,
            const std::string& uri, Hooks hooks, std::uint64_t serial, bool compositing, ParcelStore& parcels);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  const std::string& token() const { return token_; }
  std::uint64_t serial() const { return serial_; }
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WebKitWebView* view() const { return view_; }
  WebKitUserContentManager* content_manager() const { return content_; }
  std::string current_uri() const;
  bool always_on_top() const { return always_on_top_; }
  void set_always_on_top(bool on_top);
  bool maximizable() const { return maximizable_; }
  bool minimizable() const { return minimizable_; }

  // Hands one message text to window.__velquistHost.deliver(), as data.
  // Until our page has loaded (its own load event: its scripts have run),
  // messages wait and then go in order. One of kParcelBytes or more goes as
  // a parcel of this view's page (platform/parcels.hpp); `message` may be
  // shared by every window it goes to.
  void deliver(ParcelStore::Text message);
  void deliver(std::string message) { deliver(std::make_shared<const std::string>(std::move(message))); }
  // Drags from other programs go to `handler` from now on (null: none).
  void set_drop_handler(DropHandler handler);
  // A change gives the window a fresh view made with it, soon, from the
  // main loop; the page loads again.
  void set_compositing(bool on);

 private:
  void make_view(WebKitWebContext* context, WebKitWebView* related);
  void add_page_scripts();
  // A view drawn without compositing lays each update over what it drew
  // before, and where the page is translucent the old pixels stay (a closed
  // editor still showing through the glass): only a compositing view is
  // see-through; any other draws opaque.
  bool see_through() const { return transparent_ && compositing_; }
  void place_view();
  void renew_view();
  void renew_view_soon();
  bool relay_file_drag(const DragReport& report);
  void post_message(const ParcelStore::Text& message);
  // The parcels sent to the page in the view go with it.
  void drop_parcels();
  void await_document_loaded(bool ours);
  void document_loaded(bool ours);

  static void on_realize(GtkWidget*, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_enter(GtkWidget*, GdkEventCrossing* e, gpointer self);
  void check_position_soon();
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer self);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  std::string label_;
  std::string token_;
  std::uint64_t serial_;
  Hooks hooks_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  std::unique_ptr<DragRelay> drag_relay_;
  DropHandler drop_handler_;  // set_drop_handler's, kept for a renewed view
  bool file_drop_ = false;
  bool asked_transparent_ = false;
  bool transparent_ = false;  // asked for, and a compositing manager runs
  bool compositing_ = false;
  std::string first_uri_;
  guint renewal_ = 0;         // a pending renew_view
  bool loaded_once_ = false;  // our page has finished loading here before
  bool page_ready_ = false;
  std::vector<ParcelStore::Text> held_;
  ParcelStore& parcels_;
  // Counts committed documents: a wait for one document's load event ends
  // quietly once another has replaced it.
  std::uint64_t document_serial_ = 0;
  guint position_check_ = 0;  // a pending correct_kept_position
  // Cancelled with the window, so no wait reaches a window that is gone.
  GCancellable* waits_ = nullptr;
  Point last_position_{-1, -1};
  Size last_size_{-1, -1};
  bool always_on_top_ = false;
  bool always_composited_ = false;
  bool maximizable_ = true;
  bool minimizable_ = true;
  // Load events count only for loads of our own page that did not fail: an
  // attempt to leave, refused or failed, also starts and "finishes" a load.
  bool loading_ours_ = false;
  bool load_failed_ = false;
};

}  // namespace vq::platform::gtk
