#pragma once
// The idea commands whose work touches files. Each runs as one job on the
// blocking pool: copies and writes happen without the database lock, rows
// under it, and a failure removes what the call itself made, nothing else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "inspiration/idea_records.hpp"

namespace vq {

// Pasted or dropped data as a new archived file of the idea.
Result<Attachment> store_idea_blob(App& app, std::string_view idea_id, std::string_view name, std::string_view ext,
                                   std::string_view data_base64);
// Copies of the files at `paths`, all or none, in the order given.
Result<std::vector<Attachment>> attach_idea_files(App& app, std::string_view idea_id,
                                                  const std::vector<std::string>& paths);
// A new idea with its files and links, or nothing at all.
Result<Idea> create_composite_idea(App& app, std::string_view title, std::string_view content,
                                   const std::vector<std::string>& paths, const std::vector<LinkInput>& urls);
// Points a file or image attachment at another file; an image is archived
// again, a file loses its archived copy.
Result<Attachment> relink_idea_attachment(App& app, std::string_view attachment_id, std::string_view new_path);
// Whether each path exists (file or folder); false for an empty text.
std::vector<bool> check_paths_exist(const std::vector<std::string>& paths);
// A file for the whiteboard as Base64: only a file inside the attachment
// archives or one the user gave in this run ("无权读取该文件" for anything
// else). The source recorded on an idea attachment is such a file only in
// the run that attached it; stored rows are never trusted to name a file.
Result<std::string> read_file_as_base64(App& app, std::string_view path);

}  // namespace vq
