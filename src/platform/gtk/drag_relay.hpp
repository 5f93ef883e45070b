#pragma once
// Drags from other programs onto a web view, handed to the core's drop
// handler instead of the view: files, links and text. The view never sees
// such a drag, so a drop can never make it open the dropped file. Drags that
// start inside the program (the page's own drag and drop) pass through, and
// so do drags without files when only files are taken.
#include <string>
#include <vector>

#include "platform/gtk/gtk_common.hpp"
#include "platform/windows.hpp"

namespace vq::platform::gtk {

enum class DragKinds { Any, FilesOnly };

class DragRelay {
 public:
  DragRelay(GtkWidget* view, DropHandler handler, DragKinds kinds = DragKinds::Any);
  ~DragRelay();
  DragRelay(const DragRelay&) = delete;
  DragRelay& operator=(const DragRelay&) = delete;

 private:
  static gboolean on_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void on_leave(GtkWidget*, GdkDragContext*, guint time, gpointer self);
  static gboolean on_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint time, gpointer self);
  static void on_data(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData*, guint info, guint time,
                      gpointer self);
  static gboolean on_leave_settled(gpointer self);

  void request_next(GdkDragContext* context, guint time);
  void data_complete(GdkDragContext* context, guint time);
  DragReport report(DragStep step, bool with_offer) const;
  bool shift_held(GdkDragContext* context) const;
  void finish_drop(GdkDragContext* context, guint time);
  void reset();

  GtkWidget* view_;
  DropHandler handler_;
  DragKinds kinds_;
  GdkDragContext* active_ = nullptr;  // the drag we took over, compared only
  std::vector<GdkAtom> wanted_;       // targets still to read, best first
  bool reading_ = false;
  bool data_known_ = false;
  bool accepted_ = false;
  bool dropping_ = false;
  bool shift_ = false;
  DragOffer offer_;
  Point position_;
  guint leave_source_ = 0;
};

}  // namespace vq::platform::gtk
