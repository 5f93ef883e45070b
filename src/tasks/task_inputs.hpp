#pragma once
// The record arguments of the task, occurrence and folder commands. Unknown
// keys are ignored; reading errors name the record ("expected struct TaskInput").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

namespace vq {

// A new task. Absent and null mean the same.
struct TaskInput {
  std::string title;
  std::optional<std::string> due_date;
  std::optional<std::string> end_date;
  std::optional<std::string> due_time;
  std::optional<std::string> note;
  std::optional<bool> remind_enabled;
  std::optional<std::string> repeat_type;
  std::optional<std::vector<std::int64_t>> repeat_weekdays;
  std::optional<std::int64_t> repeat_monthday;
  std::optional<std::vector<std::string>> remind_times;
  std::optional<std::int64_t> priority;
  std::optional<std::string> category;
  std::optional<std::int64_t> folder_id;

  static constexpr std::string_view record_name = "TaskInput";
  static Result<TaskInput> from_json(const Json& v);
};

// A field that null can clear: absent keeps (nullopt), null clears
// (an empty inner value), a value sets.
template <class T>
using Clearable = std::optional<std::optional<T>>;

// A change of a task. Title, note, remind_enabled, priority and category keep
// their stored value when absent or null.
struct TaskPatch {
  std::optional<std::string> title;
  std::optional<std::string> note;
  Clearable<std::string> due_date;
  Clearable<std::string> end_date;
  Clearable<std::string> due_time;
  std::optional<bool> remind_enabled;
  Clearable<std::vector<std::string>> remind_times;
  Clearable<std::string> repeat_type;
  Clearable<std::vector<std::int64_t>> repeat_weekdays;
  Clearable<std::int64_t> repeat_monthday;
  std::optional<std::int64_t> priority;
  std::optional<std::string> category;
  Clearable<std::int64_t> folder_id;
  // The patch names a date, time or reminder key (null included): the task's
  // reminder state starts afresh.
  bool touches_reminders = false;

  static constexpr std::string_view record_name = "TaskPatch";
  static Result<TaskPatch> from_json(const Json& v);
};

// The per-date override of one occurrence.
struct OccurrenceInput {
  std::string title;
  std::optional<std::string> note;
  std::optional<bool> remind_enabled;
  std::optional<std::string> due_time;
  std::optional<std::int64_t> priority;
  std::optional<std::string> category;

  static constexpr std::string_view record_name = "OccurrenceInput";
  static Result<OccurrenceInput> from_json(const Json& v);
};

struct FolderInput {
  std::string name;
  std::string category;
  std::optional<std::int64_t> parent_id;

  static constexpr std::string_view record_name = "FolderInput";
  static Result<FolderInput> from_json(const Json& v);
};

}  // namespace vq
