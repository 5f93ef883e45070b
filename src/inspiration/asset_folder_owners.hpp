#pragma once
// Ideas, canvases and boards keep their files in one folder per id,
// "<inspiration>/assets/<id>". Ids are new UUIDs and an import refuses two
// kinds under one id, yet a data set restored before that rule may hold
// them: a delete then leaves the folder to the record that still has it.
#include <filesystem>
#include <string_view>

namespace vq {

class App;

enum class AssetOwnerKind { Idea, Canvas, Board };

// Removes the folder of a deleted record of `kind` unless an idea, a canvas
// or a board of another kind has the same id. Takes the database lock, then
// the board-store lock, one after the other: the caller holds neither.
void remove_owned_asset_folder(App& app, const std::filesystem::path& inspiration_dir, std::string_view id,
                               AssetOwnerKind kind);

}  // namespace vq
