#include "tasks/reminder_slots.hpp"

#include "base/time.hpp"
#include "tasks/reminder_time.hpp"

namespace vq {

std::vector<std::string> effective_remind_times(const Task& task) {
  if (task.remind_times && !task.remind_times->empty()) return *task.remind_times;
  if (task.due_time) return {*task.due_time};
  return {};
}

bool is_slot_notified(const std::optional<std::string>& notified_at, std::string_view key) {
  if (!notified_at) return false;
  if (std::string_view(*notified_at) >= key) return true;
  return parse_timestamp(*notified_at).has_value();
}

std::string remind_sort_key(const FiredReminder& r) {
  return r.task.due_date.value_or("9999") + " " + r.task.due_time.value_or("99:99");
}

namespace {

// When a slot comes due. A time skipped by a clock change is pushed an hour
// on, possibly past a later reminder time of the same day; `notified_at`
// only remembers the latest key that fired, so firing that later time first
// would silently mark the skipped one as done. A slot is therefore due no
// later than any slot with a greater key.
std::vector<std::optional<std::int64_t>> due_instants(const std::vector<Slot>& slots) {
  std::vector<std::optional<std::int64_t>> due;
  due.reserve(slots.size());
  for (const auto& s : slots) {
    std::optional<std::int64_t> at = s.instant_ms;
    if (at) {
      for (const auto& later : slots)
        if (later.instant_ms && later.key > s.key && *later.instant_ms < *at) at = later.instant_ms;
    }
    due.push_back(at);
  }
  return due;
}

}  // namespace

std::vector<size_t> firing_slots(const std::vector<Slot>& slots, const SlotMemory& memory, std::int64_t now_ms) {
  auto snooze = parse_timestamp_ms(memory.snooze_until);
  const bool snooze_due = snooze && *snooze <= now_ms;
  const bool snooze_pending = snooze && *snooze > now_ms;
  const auto due = due_instants(slots);

  std::optional<size_t> snoozed;
  if (snooze_due) {
    for (size_t i = 0; i < slots.size(); ++i)
      if (due[i] && memory.notified_at && slots[i].key == *memory.notified_at) snoozed = i;
    if (!snoozed) {
      for (size_t i = 0; i < slots.size(); ++i)
        if (due[i] && *due[i] <= now_ms) snoozed = i;
    }
  }

  std::vector<size_t> out;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!due[i]) continue;
    bool due_by_time = *due[i] <= now_ms && !is_slot_notified(memory.notified_at, slots[i].key) && !snooze_pending;
    if (due_by_time || snoozed == i) out.push_back(i);
  }
  return out;
}

std::string advanced_notified_at(const std::optional<std::string>& before, const std::string& key) {
  if (before && *before > key) return *before;
  return key;
}

}  // namespace vq
