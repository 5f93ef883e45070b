#pragma once
// File helpers shared by task and idea attachments. Every deletion is kept
// inside the owner's "assets" folder: stored paths come from the database and
// from restored backups, so they are never trusted.
#include <filesystem>
#include <string>
#include <string_view>

namespace vq {

namespace fs = std::filesystem;

// "jpg" for "Photo.JPG"; empty for "notes", ".bashrc" or no valid extension.
std::string lowercase_extension(const fs::path& path);
// png, jpg, jpeg, gif, webp, bmp, avif, svg or ico, in any letter case.
bool is_image_path(const fs::path& path);

// True when `path` lies strictly inside `folder` by whole components, either
// after lexical normalisation ("a/../b" resolved) or after resolving links.
bool path_is_within(const fs::path& path, const fs::path& folder);

// An owner id usable as a folder name: not empty, not "." or "..", and free
// of separators, drive colons and NUL bytes.
bool is_plain_component(std::string_view id);

// Removes `<base>/assets/<owner_id>` with everything in it; failures and
// unusable ids are ignored.
void remove_owner_assets(const fs::path& base, std::string_view owner_id);

// Deletes the archived copy named by a stored local path when it lies inside
// `<base>/assets`; failures are ignored.
void remove_archived_copy(const fs::path& base, std::string_view local_path);

}  // namespace vq
