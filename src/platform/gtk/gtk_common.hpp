#pragma once
// Shared by the GTK implementation files only.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace vq::platform::gtk {

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// Aborts when a window call comes from another thread: GTK is not thread-safe
// and such a call is a bug to be found in testing, not papered over.
void require_main_thread(const char* what);
void mark_main_thread();

}  // namespace vq::platform::gtk
