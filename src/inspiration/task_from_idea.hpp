#pragma once
// An idea becomes a task: the task as the user completed it, with copies of
// the idea's files and links that the task keeps on its own. The idea is
// never changed.
#include <string_view>

#include "app/app.hpp"
#include "tasks/task_inputs.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// "灵感不存在或已删除" for an idea that cannot be read; every failure
// removes the task, its rows and its copies again. Emits "tasks:updated".
Result<Task> create_task_from_idea(App& app, const TaskInput& input, std::string_view idea_id);

}  // namespace vq
