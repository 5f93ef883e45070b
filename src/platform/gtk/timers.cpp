// Main-loop timers on GLib timeout sources.
#include <algorithm>
#include <memory>

#include "platform/gtk/gtk_shell_impl.hpp"

namespace vq::platform::gtk {
namespace {

struct TimerJob {
  GtkShell* shell;
  TimerId id;
  // Shared with the tick running, so that its own state lasts from one tick
  // to the next and it may cancel its own timer, which frees the job.
  std::shared_ptr<std::function<bool()>> tick;
  std::map<TimerId, unsigned>* registry;
};

gboolean run_timer(gpointer data) {
  auto* job = static_cast<TimerJob*>(data);
  // While the program winds down, its state goes on another thread: a tick
  // would reach into it.
  if (job->shell->closing()) return G_SOURCE_REMOVE;
  const auto tick = job->tick;
  return (*tick)() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void drop_timer(gpointer data) {
  auto* job = static_cast<TimerJob*>(data);
  job->registry->erase(job->id);
  delete job;
}

}  // namespace

TimerId GtkShell::start_timer(std::chrono::milliseconds interval, std::function<bool()> tick) {
  require_main_thread("start_timer");
  TimerId id = next_timer_++;
  auto* job = new TimerJob{this, id, std::make_shared<std::function<bool()>>(std::move(tick)), &timers_};
  auto ms = static_cast<guint>(std::max<std::int64_t>(interval.count(), 0));
  timers_[id] = g_timeout_add_full(G_PRIORITY_DEFAULT, ms, run_timer, job, drop_timer);
  return id;
}

void GtkShell::cancel_timer(TimerId id) {
  require_main_thread("cancel_timer");
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  unsigned source = it->second;
  timers_.erase(it);
  g_source_remove(source);
}

std::chrono::steady_clock::time_point GtkShell::now() const { return std::chrono::steady_clock::now(); }

}  // namespace vq::platform::gtk
