// A backup document as an import reads it: backup.json of an archive, a daily
// snapshot or a bare JSON file the user picked.
#include "data/backup_document.hpp"

#include "fuzz_support.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A small budget refuses a tree past it, whatever the shape, and nothing else.
  static_cast<void>(read_backup_file(fuzz::as_text(data, size), DocumentReadBudget{1, 1 << 16}));
  auto doc = read_backup_file(fuzz::as_text(data, size));
  if (!doc) return 0;
  static_cast<void>(validate_backup(*doc));
  // What an export writes, an import reads back.
  auto text = write_backup_json(*doc);
  if (!text) return 0;
  auto again = read_backup_file(*text);
  fuzz::require(again.ok(), "written document reads back");
  auto twice = write_backup_json(*again);
  fuzz::require(twice.ok() && *twice == *text, "written document reads back the same");
  return 0;
}
