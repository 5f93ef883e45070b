#pragma once
// Files the user handed to the program in this run: picked in a file dialog,
// dropped on a window or handed over by the file manager and a second
// launch. A page may read such a file although it lies outside the data
// folder; nothing else outside it. An App part; kept as canonical paths, so
// a link put in a given path's place later does not widen the set.
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/app.hpp"

namespace vq {

class UserGivenPaths {
 public:
  // Paths that do not exist (or cannot be resolved) are skipped.
  void add(const std::vector<std::string>& paths);
  bool contains(const std::filesystem::path& canonical) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> paths_;
};

inline UserGivenPaths& user_given_paths(App& app) { return app.part<UserGivenPaths>(); }

// What the pickers, the drop target and the hand-over call with the paths
// they deliver.
inline void remember_user_given_paths(App& app, const std::vector<std::string>& paths) {
  user_given_paths(app).add(paths);
}

}  // namespace vq
