/*
 * Asks the hold on the data folder for sole use and turns a refusal into a logged error with a
 * text for the pages.
 */
#include "data/data_folder_alone.hpp"

#include <fmt/format.h>

#include "base/log.hpp"
#include "data/data_texts.hpp"

namespace vq {
namespace {

const char* refusal_text(DataFolderHold::NotAlone why) {
  switch (why) {
    case DataFolderHold::NotAlone::OthersStayed:
      return texts::kDataFolderBusy;
    case DataFolderHold::NotAlone::NoLockFile:
      return texts::kLockFileUnusable;
    case DataFolderHold::NotAlone::LockFileGone:
      return texts::kLockFileGone;
    case DataFolderHold::NotAlone::FolderNotHeld:
      return texts::kDataFolderNotHeld;
    case DataFolderHold::NotAlone::CannotLock:
      return texts::kDataFolderCannotLock;
  }
  // Reached only by a value outside the cases above.
  return texts::kDataFolderBusy;
}

}  // namespace

Result<DataFolderHold::Sole> data_folder_alone(App& app) {
  auto why = DataFolderHold::NotAlone::OthersStayed;
  auto sole = data_folder_hold(app).sole(&why);
  if (!sole) {
    log_line(fmt::format("[data-folder] not alone: {}", refusal_text(why)));
    return err(refusal_text(why));
  }
  // The caller must keep this object while it works, as migrate_data_dir does in a local until the
  // move ends.
  return std::move(*sole);
}

}  // namespace vq
