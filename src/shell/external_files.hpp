#pragma once
// Files handed to the idea library from outside ("--idea-add" on our own
// command line, a second launch, the file managers' entry): queued here until
// the widget's page takes them, announced with "inspiration:external:files".
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_table.hpp"

namespace vq {

class App;

// Setup: the queue, empty.
void install_external_files(App& app);
// Blank paths are dropped, the rest sorted by their bytes without repeats and
// appended unless already queued; then "main" hears the count of this call's
// paths. Nothing happens when none remain. The paths join the files the user
// handed over (the pages may read them); they are not looked up otherwise.
void deliver_external_files(App& app, const std::vector<std::string>& paths);
// Every queued path, leaving the queue empty.
std::vector<std::string> take_external_files(App& app);

// Relative paths joined onto `cwd` (the caller's working directory) and
// tidied; absolute and blank ones stay as they are.
std::vector<std::string> paths_from(const std::filesystem::path& cwd, const std::vector<std::string>& paths);

void register_external_files_commands(CommandTable& table);

}  // namespace vq
