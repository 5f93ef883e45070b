#pragma once
// An image file copied into a board's asset folder (the older board store).
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq {

class App;

// True when the first bytes of a file carry the signature of its (lower-
// case) image extension; an SVG must be XML text that opens an <svg element.
// Only that extension's signature counts: PNG data named .jpg is refused.
bool has_image_signature(std::string_view ext, std::string_view head);

// Checks the board (under the board-store lock), the source file, its image
// extension and signature, then copies it to inspiration/assets/<iid>/ under
// a new name; answers the copy's full path. More than 32 MiB is refused, as
// for every other attachment.
Result<std::string> import_board_asset(App& app, std::string_view iid, std::string_view src_path);

}  // namespace vq
