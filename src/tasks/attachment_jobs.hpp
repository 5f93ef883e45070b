#pragma once
// The attachment jobs that need a dialog or the file system. They run on the
// blocking pool: files are copied before the database lock is taken, and a
// job that fails removes the rows and copies it made itself, nothing else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "tasks/task_records.hpp"

namespace vq {

// The multi-file dialog; [] when cancelled. Blocks until the user answers.
std::vector<std::string> run_pick_files_dialog(platform::Platform& platform, std::string title);

// Pasted or dropped data, checked as every attachment blob is: Base64
// ("图片数据解码失败: ..."), not empty ("文件数据为空"), at most 32 MiB
// ("文件超过 32MB，无法添加") and a usable extension ("不支持的文件扩展名").
struct DecodedBlob {
  std::string data;
  std::string ext;
};
Result<DecodedBlob> decode_blob(std::string_view data_base64, std::string_view ext, std::string_view name);

// Pasted or dropped data as a new archived file of the task.
Result<TaskAttachment> add_task_blob(App& app, std::string_view task_id, std::string_view name, std::string_view ext,
                                     std::string_view data_base64);

// Copies of the files at `paths`, all or none, in the order given.
Result<std::vector<TaskAttachment>> add_task_files(App& app, std::string_view task_id,
                                                   const std::vector<std::string>& paths);

// The extension a blob is stored with: lower-cased `ext`, 1 to 8 ASCII
// letters or digits; when the page could only say "bin", the extension of
// `name` if it has a usable one. None: refused.
std::optional<std::string> blob_extension(std::string_view ext, std::string_view name);
// "image" when a file of that extension is shown as a picture, else "file".
std::string blob_kind(std::string_view ext);

}  // namespace vq
