/*
 * Keeps the reminder cards in ReminderState and drives the one window that shows them. Fired
 * reminders become cards through add_reminder_toasts; present_reminder_toasts then builds, places
 * and shows the window on the main thread and sends the list. Call them in that order, since
 * presenting sends only what the list holds by then. The page's commands at the end resize the
 * window, drop cards or read the list, and the window is hidden once no card is left.
 */
#include "tasks/reminder_toasts.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "app/event_names.hpp"
#include "base/pixels.hpp"

namespace vq {
namespace {

// (id, due date, due time); an absent part differs from every text.
std::string card_identity(const ReminderToast& c) {
  // The length in front keeps neighbouring parts from running together, and "-" cannot be mistaken
  // for an empty text, which gives "0:". Id "a" with no date and time "09:00" gives "1:a-5:09:00".
  auto part = [](const std::optional<std::string>& v) {
    return v ? std::to_string(v->size()) + ":" + *v : std::string("-");
  };
  return part(c.id) + part(c.due_date) + part(c.due_time);
}

// Positions are the toolkit's logical pixels, so the work area goes in with
// scale 1.
void move_to_bottom_right(platform::Platform& p, double width, double height) {
  auto state = p.window_state(kReminderToastLabel);
  if (!state) return;
  // The centre picks the monitor, so a window lying across two screens goes to the one holding its
  // middle.
  platform::Point centre{state->position.x + state->size.width / 2, state->position.y + state->size.height / 2};
  auto at = toast_position(p.monitor_at(centre).work_area, 1.0, width, height);
  (void)p.move_window(kReminderToastLabel, at);
}

}  // namespace

platform::Point toast_position(const platform::Rect& work_area, double scale, double width, double height) {
  // The size and the gap are scaled to the work area's pixels before they are subtracted. A 1920 x
  // 1040 area at the origin, scale 1 and a 336 x 452 toast give (1572, 576); at scale 1.5 the x
  // becomes 1920 - 504 - 18 = 1398.
  return {trunc_px(work_area.x + work_area.width - width * scale - kToastGap * scale),
          trunc_px(work_area.y + work_area.height - height * scale - kToastGap * scale)};
}

platform::WindowOptions reminder_toast_window_options() {
  platform::WindowOptions window;
  window.label = std::string(kReminderToastLabel);
  window.route = "#/reminder-toast";
  window.title = "任务提醒";
  // Starts at the greatest height; resize_reminder_toast later fits it to the height the page asks
  // for.
  window.size = {kToastWidth, kToastMaxHeight};
  window.decorated = false;
  window.transparent = true;
  // Undecorated, so the user has no edge to drag; GTK only lets the program
  // shrink a window below its first size when it is resizable.
  window.resizable = true;
  // Created hidden, because present_reminder_toasts must place the window before showing it;
  // otherwise it would appear first at its default position.
  window.visible = false;
  window.skip_taskbar = true;
  window.always_on_top = true;
  window.focus = false;
  return window;
}

ReminderToast to_reminder_toast(const FiredReminder& r) {
  const Task& t = r.task;
  // The values go in by position, time before date. Both are optional texts, so swapping them
  // would still compile. The occurrence date is taken from the reminder, not from the task.
  return ReminderToast{t.id, t.title, t.due_time, t.due_date, r.occurrence_date, t.priority, t.category, t.repeat_type};
}

void add_reminder_toasts(ReminderState& state, const std::vector<FiredReminder>& reminders) {
  state.toasts.with([&](std::vector<ReminderToast>& list) {
    // A first pass after a long absence may fire thousands at once.
    std::unordered_set<std::string> known;
    for (const auto& c : list) known.insert(card_identity(c));
    for (const auto& r : reminders) {
      ReminderToast card = to_reminder_toast(r);
      // Each accepted card joins the set, so repeats within this batch are left out as well as
      // those already listed. Title and occurrence date are not compared: the card that came first
      // stays as it was.
      if (known.insert(card_identity(card)).second) list.push_back(std::move(card));
    }
  });
}

std::vector<ReminderToast> reminder_toasts(ReminderState& state) { return state.toasts.get(); }

void emit_reminder_toasts(App& app) {
  app.emit(events::kReminderToast, reminder_toasts_json(reminder_toasts(reminder_state(app))));
}

void place_reminder_toast(App& app) {
  auto& p = app.platform();
  auto state = p.window_state(kReminderToastLabel);
  if (!state) return;
  // A side reported as 0 counts as one pixel.
  move_to_bottom_right(p, std::max(state->size.width, 1), std::max(state->size.height, 1));
}

void present_reminder_toasts(App& app) {
  // The work is posted and may run after this function has returned. It holds the app by
  // reference, so the app must outlive it.
  app.platform().post_to_main([&app] {
    auto& p = app.platform();
    if (!p.has_window(kReminderToastLabel)) (void)p.create_window(reminder_toast_window_options());
    // Asks again instead of relying on the creation result, so a failed build skips placing and
    // showing but still reaches the event below.
    if (p.has_window(kReminderToastLabel)) {
      place_reminder_toast(app);
      (void)p.show_window(kReminderToastLabel);
    }
    emit_reminder_toasts(app);
  });
}

void resize_reminder_toast(App& app, double height) {
  auto& p = app.platform();
  if (!p.has_window(kReminderToastLabel)) return;
  // NaN fails every comparison; it takes the smallest height.
  double h = std::isnan(height) ? kToastMinHeight : std::clamp<double>(height, kToastMinHeight, kToastMaxHeight);
  // The height is already in range here: 10 has become 96, 200.4 rounds to 200 and 1000 has become
  // 452.
  int rounded = static_cast<int>(std::lround(h));
  (void)p.resize_window(kReminderToastLabel, {kToastWidth, rounded});
  // Uses the size just requested, not the one the window reports, so the position does not depend
  // on when the platform updates its state. The bottom edge stays put: shrinking from 452 to 200
  // moves the top down by 252.
  move_to_bottom_right(p, kToastWidth, rounded);
}

void dismiss_reminder_toast(App& app, const std::string& id, const std::optional<std::string>& due_date,
                            const std::optional<std::string>& due_time) {
  bool empty = reminder_state(app).toasts.with([&](std::vector<ReminderToast>& list) {
    // All three parts must match, and an absent date or time matches only an absent one. A card
    // for the same task at another time therefore stays.
    std::erase_if(
        list, [&](const ReminderToast& c) { return c.id == id && c.due_date == due_date && c.due_time == due_time; });
    return list.empty();
  });
  // Hidden, not destroyed: the next present finds the window and shows it again. This also runs
  // when nothing matched but the list was already empty.
  if (empty && app.platform().has_window(kReminderToastLabel)) (void)app.platform().hide_window(kReminderToastLabel);
}

void clear_reminder_toasts(App& app) {
  reminder_state(app).toasts.with([](std::vector<ReminderToast>& list) { list.clear(); });
  if (app.platform().has_window(kReminderToastLabel)) (void)app.platform().hide_window(kReminderToastLabel);
}

// Only get_reminder_toasts returns cards; the other three answer with a bare status, and none of
// them sends the list event.
void register_reminder_toast_commands(CommandTable& table) {
  table.add("get_reminder_toasts", CommandKind::Sync, [](CommandContext& ctx) -> Result<std::vector<ReminderToast>> {
    return reminder_toasts(reminder_state(ctx.app));
  });
  table.add("reminder_toast_resize", CommandKind::Sync, arg_of<arg::Number>("height"),
            [](CommandContext& ctx, double height) -> Status {
              resize_reminder_toast(ctx.app, height);
              return {};
            });
  table.add("reminder_toast_dismiss", CommandKind::Sync, arg_of<arg::Text>("id"), arg_of<arg::OptText>("dueDate"),
            arg_of<arg::OptText>("dueTime"),
            [](CommandContext& ctx, std::string id, std::optional<std::string> due_date,
               std::optional<std::string> due_time) -> Status {
              dismiss_reminder_toast(ctx.app, id, due_date, due_time);
              return {};
            });
  table.add("reminder_toast_clear", CommandKind::Sync, [](CommandContext& ctx) -> Status {
    clear_reminder_toasts(ctx.app);
    return {};
  });
}

}  // namespace vq
