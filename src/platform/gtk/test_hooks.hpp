#pragma once
// Hooks for the desktop tests. They exist only in the test shell
// (velquist-test-shell, built with VQ_TEST_HOOKS); in the program itself these
// calls compile to nothing, so no environment variable can switch them on.
#include <string>

namespace vq::platform::gtk {
class GtkShell;
class WebWindow;
namespace test_hooks {
#ifdef VQ_TEST_HOOKS
void window_created(GtkShell& shell, WebWindow& window);
void page_finished(GtkShell& shell, WebWindow& window);
// The text of the message shown for a refused start, as "start-failure <text>".
void start_failure_shown(const std::string& text);
#else
inline void window_created(GtkShell&, WebWindow&) {}
inline void page_finished(GtkShell&, WebWindow&) {}
inline void start_failure_shown(const std::string&) {}
#endif
}  // namespace test_hooks
}  // namespace vq::platform::gtk
