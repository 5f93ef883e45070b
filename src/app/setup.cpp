/*
 * Startup runs in a fixed order: the schema is prepared before the migrations and the settings
 * load use the database. A failed open or schema step returns its error before any state is
 * installed.
 */
#include "app/setup.hpp"

#include <system_error>

#include "app/app.hpp"
#include "app/schema.hpp"
#include "settings/settings_store.hpp"

namespace vq {

Status setup_app(App& app) {
  auto dir = app.data_dir().current();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a failure shows up when the database opens

  auto db = open_database(dir / "data.db");
  if (!db) return db.take_error();
  VQ_TRY(prepare_schema(db.value()));

  app.platform().add_asset_scope(dir / "inspiration" / "assets");
  app.platform().add_asset_scope(dir / "tasks" / "assets");

  migrate_hotkey_defaults(db.value());
  relativize_attachment_paths(db.value(), dir);

  // Loaded while the database is still held here, because the next line moves it into the shared
  // state.
  AppSettings settings = load_settings(db.value());
  app.install_state(std::make_unique<AppState>(std::move(db).value(), settings.dock));
  return {};
}

}  // namespace vq
