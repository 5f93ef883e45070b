// Stored settings values as a load reads them (each row's value is JSON text
// written by any earlier version, or damaged), a patch as update_settings
// writes it, and the settings member of a backup document.
#include <memory>

#include "app/schema.hpp"
#include "fuzz_support.hpp"
#include "settings/settings_record.hpp"
#include "settings/settings_store.hpp"

using namespace vq;

namespace {

Database& database() {
  static std::unique_ptr<Database> db = [] {
    auto opened = open_database(":memory:");
    fuzz::require(opened.ok(), "in-memory database opens");
    auto db = std::make_unique<Database>(std::move(opened).value());
    fuzz::require(prepare_schema(*db).ok(), "schema");
    return db;
  }();
  return *db;
}

}  // namespace

// "key\0value\0key\0value…": the rows of the settings table; the last value
// is also the patch and the backup member.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& db = database();
  fuzz::require(db.exec("DELETE FROM settings").ok(), "clear");
  auto rest = fuzz::as_text(data, size);
  std::string_view last;
  while (!rest.empty()) {
    auto [key, after_key] = fuzz::split_first(rest);
    if (key.data() == nullptr) break;
    auto [value, after_value] = fuzz::split_first(after_key);
    if (value.data() == nullptr) value = after_key, after_value = {};
    auto st = db.prepare(kSettingsUpsertSql);
    fuzz::require(st.ok(), "upsert prepares");
    static_cast<void>(st->bind(1, key).bind(2, value).run());
    last = value;
    rest = after_value;
  }
  AppSettings loaded = load_settings(db);
  // What a load makes is what the pages get and what the next load reads.
  auto text = settings_to_json(loaded);
  auto tree = parse_json(text);
  fuzz::require(tree.ok(), "settings record is JSON");
  auto reread = settings_from_json(*tree);
  fuzz::require(reread.ok(), "settings record reads back");
  fuzz::require(settings_to_json(*reread) == text, "settings record reads back the same");

  if (auto patch = parse_json(last)) {
    static_cast<void>(settings_from_json(*patch));
    static_cast<void>(preview_settings_patch(db, *patch));
    static_cast<void>(write_settings_patch(db, *patch));
    static_cast<void>(load_settings(db));
  }
  return 0;
}
