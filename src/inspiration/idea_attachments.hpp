#pragma once
// The idea side of the attachment store: rows of `inspiration_attachment`
// and the archive of copies under the inspiration folder
// ("assets/<owner id>/<uuid>.<ext>"). The row and archive helpers are the
// ones task attachments use (attachments/attachment_rows.hpp,
// attachments/attachment_archive.hpp). Functions that take the connection expect
// the caller to hold the database lock; the file functions run without it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attachments/attachment_archive.hpp"
#include "base/db.hpp"
#include "inspiration/idea_records.hpp"

namespace vq {

// Bytes as a new archived file of the owner (an idea, or a canvas for its
// pictures); "文件写入失败: {}". The extension is used as given.
Result<std::string> write_idea_asset(const std::filesystem::path& inspiration_dir, std::string_view owner_id,
                                     std::string_view ext, std::string_view bytes);
// A copy of any regular file; "图片存档失败: {}".
Result<std::string> copy_idea_asset(const std::filesystem::path& inspiration_dir, std::string_view idea_id,
                                    const std::filesystem::path& source, std::string_view ext);
// Picked files checked and copied, before the idea is looked up.
Result<std::vector<PreparedAttachment>> add_idea_files(const std::filesystem::path& inspiration_dir,
                                                       std::string_view idea_id, const std::vector<std::string>& paths);

// Reads never fail: an empty list, 0 and 0.
std::vector<Attachment> list_idea_attachments(Database& db, std::string_view idea_id);
std::int64_t count_idea_attachments(Database& db, std::string_view idea_id);
std::int64_t next_idea_attachment_position(Database& db, std::string_view idea_id);
// "附件不存在".
Result<Attachment> get_idea_attachment(Database& db, std::string_view id);

// Rows for prepared files; on any failure (the limit of 50 included) the
// rows and every copy of the batch are gone.
Result<std::vector<Attachment>> insert_idea_attachments(const std::filesystem::path& inspiration_dir, Database& db,
                                                        std::string_view idea_id,
                                                        const std::vector<PreparedAttachment>& prepared);
// A link at the end of the idea's list; the idea is not looked up here.
Result<Attachment> add_idea_link_attachment(Database& db, std::string_view idea_id, std::string_view url,
                                            const std::optional<std::string>& title);
// Points a row at other files: a relink, or a link's preview image (pass the
// row's own source path to keep it). "附件不存在" when no row changed.
Status set_idea_attachment_paths(Database& db, std::string_view id, const std::optional<std::string>& source_path,
                                 const std::optional<std::string>& local_path);

// Trimmed; "附件名不能为空", "附件不存在".
Status rename_idea_attachment(Database& db, std::string_view id, std::string_view name);
// Positions 0..n-1 in the given order, which must name each of the idea's
// attachments once ("附件顺序与当前列表不一致"); all or nothing.
Status reorder_idea_attachments(Database& db, std::string_view idea_id, const std::vector<std::string>& ordered_ids);
// The row, then its archived copy when that lies inside the archive.
Status delete_idea_attachment(const std::filesystem::path& inspiration_dir, Database& db, std::string_view id);
// Every row of the idea and its archive folder; failures are ignored.
void delete_idea_attachments(const std::filesystem::path& inspiration_dir, Database& db, std::string_view idea_id);

}  // namespace vq
