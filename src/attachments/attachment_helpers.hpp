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

// True when the entry `path` lies strictly inside `folder` by whole
// components once both are canonical: ".." and links in the folders on the
// way are resolved, so neither can lead out. The entry's own name is not
// followed (deleting or moving a link touches the link). A path whose folder
// does not exist is never inside.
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
