#pragma once
// Files handed to the idea library from outside ("--idea-add" on our own
// command line, a second launch, the file managers' entry), filed by the host
// itself: folders are refused; the files go into the idea selected in the
// library while that window shows, else into a new idea named after the one
// file or as a batch; then the library window hears
// "inspiration:external:added" once, with the count or the error.
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "shell/ui_language.hpp"

namespace vq {

// A new idea's title: the one file's name (see `title_from_file_name`), or
// "批量素材 <stamp>" for several, in `language`.
std::string handed_over_title(UiLanguage language, const std::vector<std::string>& files, std::string_view stamp);

// Blank paths and folders are dropped, the rest sorted without repeats and
// remembered as given by the user; the filing runs on the blocking pool and
// this returns at once (nothing is filed or told when no file remains).
void hand_over_idea_files(App& app, const std::vector<std::string>& paths);

}  // namespace vq
