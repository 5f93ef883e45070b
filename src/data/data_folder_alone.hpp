#pragma once
// The data folder to this process alone for an import or a move
// (app/data_folder_hold.hpp), or the reason it is not, as the pages show it.
#include "app/data_folder_hold.hpp"
#include "base/result.hpp"

namespace vq {

class App;

Result<DataFolderHold::Sole> data_folder_alone(App& app);

}  // namespace vq
