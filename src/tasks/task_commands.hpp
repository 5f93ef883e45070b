#pragma once
#include "app/command_table.hpp"

namespace vq {

// Every command of the task side: tasks, occurrences, folders, attachments.
void register_task_commands(CommandTable& table);

// The groups it is made of.
void register_task_record_commands(CommandTable& table);
void register_occurrence_commands(CommandTable& table);
void register_folder_commands(CommandTable& table);
void register_attachment_commands(CommandTable& table);
void register_attachment_job_commands(CommandTable& table);

}  // namespace vq
