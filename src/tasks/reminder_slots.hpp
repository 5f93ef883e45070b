#pragma once
// Which reminder slots of one task (or one occurrence) fire in a scan. A slot
// is one reminder time on one day; its key is the date, "T" and the time
// ("2024-05-01T09:30"). The key of the last slot that fired is remembered in
// `notified_at`; keys compare as text in time order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tasks/fired_reminder.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// `remind_times` when it holds any, else `due_time` alone, else nothing.
std::vector<std::string> effective_remind_times(const Task& task);

// A key at or before `notified_at` has fired; a `notified_at` stored as a full
// timestamp counts as every slot fired.
bool is_slot_notified(const std::optional<std::string>& notified_at, std::string_view key);

// "date time" with "9999" and "99:99" standing in for missing parts.
std::string remind_sort_key(const FiredReminder& reminder);

struct Slot {
  std::string key;
  std::optional<std::int64_t> instant_ms;  // none: the time cannot be placed
};

// What the task row or occurrence row remembers.
struct SlotMemory {
  std::optional<std::string> notified_at;
  std::optional<std::string> snooze_until;
};

// Indices of the slots (given in time order) that fire at `now_ms`. A slot
// fires once its instant has passed unless it already fired or a snooze is
// still pending. A snooze that has come due fires the snoozed slot again: the
// one `notified_at` names, else the latest slot already due; later reminder
// times keep their own turn.
std::vector<size_t> firing_slots(const std::vector<Slot>& slots, const SlotMemory& memory, std::int64_t now_ms);

// The `notified_at` to store when `key` fires: it never moves back, so a
// snoozed slot firing again cannot re-arm a later one.
std::string advanced_notified_at(const std::optional<std::string>& before, const std::string& key);

}  // namespace vq
