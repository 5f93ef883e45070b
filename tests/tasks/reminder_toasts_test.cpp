/*
 * Checks the list of reminder cards and the small window that shows it. The list sits in the app's
 * shared reminder state; tests fill it directly or through add_reminder_toasts, and
 * present_reminder_toasts then shows the window and sends it the list. The dismiss, clear and
 * resize commands work on the same list and window. Work for the window is pumped before a test
 * looks at its state or events.
 */
#include "tasks/reminder_toasts.hpp"

#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

using namespace vq;

namespace {

// Takes the date before the time, as fired() does, but ReminderToast holds the time first, hence
// the swapped order in the braces. Both are strings, so the compiler would not notice a mix-up.
ReminderToast card(std::string id, std::optional<std::string> date, std::optional<std::string> time) {
  return ReminderToast{std::move(id), "t", std::move(time), std::move(date), std::nullopt, 0, "work", std::nullopt};
}

FiredReminder fired(std::string id, std::optional<std::string> date, std::optional<std::string> time) {
  FiredReminder f;
  f.task.id = std::move(id);
  f.task.title = "t";
  f.task.due_date = std::move(date);
  f.task.due_time = std::move(time);
  return f;
}

class ReminderToasts : public ::testing::Test {
 protected:
  // Replaces the whole list, shows it and throws the resulting events away, so a test sees only
  // the events that it causes afterwards.
  void show(std::vector<ReminderToast> cards) {
    reminder_state(fx.app()).toasts.set(std::move(cards));
    present_reminder_toasts(fx.app());
    fx.platform().pump();
    fx.take_events();
  }
  std::vector<ReminderToast> cards() { return reminder_toasts(reminder_state(fx.app())); }
  // A window that was never built counts as not visible.
  bool visible() {
    auto s = fx.platform().window_state(kReminderToastLabel);
    return s.ok() && s->visible;
  }

  test::AppFixture fx;
};

TEST_F(ReminderToasts, TheWindowIsBuiltOnFirstUseAtTheBottomRightAndHearsTheList) {
  EXPECT_EQ(fx.call("get_reminder_toasts").value, Json::array());
  show({card("a", "2024-07-10", "09:00")});
  auto s = fx.platform().window_state(kReminderToastLabel);
  ASSERT_TRUE(s.ok());
  EXPECT_TRUE(s->visible);
  EXPECT_TRUE(s->always_on_top);
  EXPECT_FALSE(s->decorated);
  // Work area 1920 x 1040 at (0, 0): 12 px in from its bottom-right corner.
  EXPECT_EQ(s->size, (platform::Size{336, 452}));
  // The left edge is at 1920 - 336 - 12 = 1572 and the top at 1040 - 452 - 12 = 576.
  EXPECT_EQ(s->position, (platform::Point{1920 - 336 - 12, 1040 - 452 - 12}));

  reminder_state(fx.app()).toasts.with([](auto& list) { list.push_back(card("b", std::nullopt, std::nullopt)); });
  present_reminder_toasts(fx.app());
  fx.platform().pump();
  auto events = fx.take_events();
  // One event for the change, carrying the full list and not just the new card, so the page can
  // replace what it shows. The command below returns the same data.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "reminder:toast");
  EXPECT_EQ(to_compact(events[0].payload),
            R"([{"id":"a","title":"t","due_time":"09:00","due_date":"2024-07-10","occurrence_date":null,)"
            R"("priority":0,"category":"work","repeat_type":null},{"id":"b","title":"t","due_time":null,)"
            R"("due_date":null,"occurrence_date":null,"priority":0,"category":"work","repeat_type":null}])");
  EXPECT_EQ(fx.call("get_reminder_toasts").value, events[0].payload);
}

TEST_F(ReminderToasts, TheSameCardIsNeverListedTwice) {
  // Cards are the same only if id, date and time all agree, a missing date or time counting as a
  // value. The first call adds three cards for "a"; the second repeats two of them and adds "b",
  // which makes four.
  add_reminder_toasts(reminder_state(fx.app()), {fired("a", "2024-07-10", "09:00"), fired("a", "2024-07-11", "09:00"),
                                                 fired("a", std::nullopt, std::nullopt)});
  add_reminder_toasts(
      reminder_state(fx.app()),
      {fired("a", "2024-07-10", "09:00"), fired("a", std::nullopt, std::nullopt), fired("b", "2024-07-10", "09:00")});
  EXPECT_EQ(cards().size(), 4u);
}

TEST_F(ReminderToasts, DismissRemovesMatchingCardsAndHidesTheWindowWhenNoneRemain) {
  show({card("a", "2024-07-10", "09:00"), card("a", std::nullopt, std::nullopt), card("b", "2024-07-10", "09:00")});

  // A null date matches only a card without a date.
  ASSERT_TRUE(fx.call("reminder_toast_dismiss", {{"id", "a"}, {"dueDate", nullptr}, {"dueTime", nullptr}}).ok);
  // Only the undated card of "a" went; its dated card and that of "b" are still there, so the
  // window stays.
  EXPECT_EQ(cards().size(), 2u);
  EXPECT_TRUE(visible());
  // Nothing matches: nothing changes, the window stays.
  ASSERT_TRUE(fx.call("reminder_toast_dismiss", {{"id", "zz"}, {"dueDate", "2024-07-10"}, {"dueTime", "09:00"}}).ok);
  EXPECT_EQ(cards().size(), 2u);
  EXPECT_TRUE(visible());

  ASSERT_TRUE(fx.call("reminder_toast_dismiss", {{"id", "a"}, {"dueDate", "2024-07-10"}, {"dueTime", "09:00"}}).ok);
  EXPECT_TRUE(visible());
  auto last = fx.call("reminder_toast_dismiss", {{"id", "b"}, {"dueDate", "2024-07-10"}, {"dueTime", "09:00"}});
  ASSERT_TRUE(last.ok);
  EXPECT_TRUE(last.value.is_null());
  EXPECT_TRUE(cards().empty());
  EXPECT_FALSE(visible());
  EXPECT_TRUE(fx.take_events().empty());  // the page already knows
}

TEST_F(ReminderToasts, ClearEmptiesTheListAndHides) {
  show({card("a", "2024-07-10", "09:00"), card("b", "2024-07-10", "10:00")});
  ASSERT_TRUE(fx.call("reminder_toast_clear").ok);
  EXPECT_TRUE(cards().empty());
  EXPECT_FALSE(visible());
}

TEST_F(ReminderToasts, ResizeClampsTheHeightAndKeepsTheWindowInTheCorner) {
  auto before = fx.call("reminder_toast_resize", {{"height", 200}});
  ASSERT_TRUE(before.ok);  // no window yet: nothing happens
  EXPECT_FALSE(fx.platform().has_window(kReminderToastLabel));

  show({card("a", "2024-07-10", "09:00")});
  struct HeightCase {
    double height;
    int applied;
  };
  // Heights are held between 96 and 452 and rounded to whole pixels, 199.6 to 200. The top edge
  // moves with the height, so the bottom stays put: at 96 the top is 1040 - 96 - 12 = 932, and the
  // lower edge is at 1028 as before.
  for (const auto& c : std::vector<HeightCase>{{40, 96}, {900, 452}, {200, 200}, {199.6, 200}}) {
    ASSERT_TRUE(fx.call("reminder_toast_resize", {{"height", c.height}}).ok);
    auto s = fx.platform().window_state(kReminderToastLabel);
    EXPECT_EQ(s->size, (platform::Size{336, c.applied})) << c.height;
    EXPECT_EQ(s->position, (platform::Point{1920 - 336 - 12, 1040 - c.applied - 12})) << c.height;
  }
  EXPECT_EQ(fx.call("reminder_toast_resize", {{"height", "tall"}}).error(),
            "invalid args `height` for command `reminder_toast_resize`: invalid type: string \"tall\", expected f64");
}

}  // namespace
