#pragma once
// Who hears of a settings change made through `update_settings`. Each owner
// of a side effect subscribes from its own folder at setup; the command knows
// none of them. Subscribers hear after the write has committed. A validator
// is asked before the write and may refuse the keys it guards: the shortcut
// owner, which must keep the old shortcuts when a new one cannot be
// registered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "settings/settings_record.hpp"

namespace vq {

class App;

// One `update_settings` call: the record before the write and after it (for
// a validator: as it would be loaded after it), and the patch. A key the
// patch names takes effect even when its value is the stored one (a "dock"
// lays the widget out again, a "locked" true pins it where it stands).
struct SettingsChange {
  const AppSettings& before;
  const AppSettings& after;
  const Json& patch;
  // The patch is an object with a member of that name, whatever its value.
  bool names(std::string_view key) const { return patch.is_object() && patch.contains(key); }
};

// Main thread, after the write; the database lock is not held.
using SettingsSubscriber = std::function<void(App&, const SettingsChange&)>;

// Asked when the patch names one of `keys`. An error refuses them: they keep
// their stored values, the rest of the patch is still written, no subscriber
// hears of the call, and the error text is its answer. A validator undoes
// what it changed itself before it refuses.
struct SettingsValidator {
  std::vector<std::string> keys;
  std::function<Status(App&, const SettingsChange& proposed)> check;
};

// The App part that holds them; filled during setup only.
class SettingsChanges {
 public:
  void subscribe(SettingsSubscriber subscriber) { subscribers_.push_back(std::move(subscriber)); }
  void add_validator(SettingsValidator validator) { validators_.push_back(std::move(validator)); }

  const std::vector<SettingsSubscriber>& subscribers() const { return subscribers_; }
  const std::vector<SettingsValidator>& validators() const { return validators_; }

 private:
  std::vector<SettingsSubscriber> subscribers_;
  std::vector<SettingsValidator> validators_;
};

SettingsChanges& settings_changes(App& app);

}  // namespace vq
