#pragma once
// Files dragged in from the desktop onto a web view: instead of letting the
// view open the file, the page hears "window:file-drag" with the paths and
// the pointer position in physical pixels.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/gtk_common.hpp"
#include "platform/windows.hpp"

namespace vq::platform::gtk {

class FileDropRelay {
 public:
  using Send = std::function<void(std::string_view event, std::string payload_json)>;
  FileDropRelay(GtkWidget* view, Send send);
  ~FileDropRelay();
  FileDropRelay(const FileDropRelay&) = delete;
  FileDropRelay& operator=(const FileDropRelay&) = delete;

 private:
  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void on_leave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void on_data(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData*, guint info, guint time,
                      gpointer self);
  static gboolean on_leave_settled(gpointer self);

  void send(const char* type, bool with_paths, bool with_position);
  void finish_drop(GdkDragContext* context, guint time);
  void reset();

  GtkWidget* view_;
  Send send_;
  GdkDragContext* active_ = nullptr;  // the drag we took over, compared only
  bool data_requested_ = false;
  bool data_known_ = false;
  bool entered_ = false;
  bool dropping_ = false;
  std::vector<std::string> paths_;
  Point position_;
  guint leave_source_ = 0;
};

}  // namespace vq::platform::gtk
