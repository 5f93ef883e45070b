/*
 * Keeps command definitions in a hash map by exact name; a name can be added once, and a second
 * attempt throws instead of replacing the first.
 */
#include "app/command_table.hpp"

#include <algorithm>
#include <stdexcept>

namespace vq {

const CommandDef* CommandTable::find(std::string_view name) const {
  auto it = commands_.find(std::string(name));
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, def] : commands_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void CommandTable::insert(CommandDef def) {
  // Copied because def is moved away before the error text needs it.
  std::string name = def.name;
  if (!commands_.emplace(name, std::move(def)).second) throw std::logic_error("command declared twice: " + name);
}

}  // namespace vq
