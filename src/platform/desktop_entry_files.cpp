/*
 * Builds the text of the autostart and file manager entries, works out where they belong, and
 * writes or removes them. Both texts take their Name and Exec values from entry_values, which
 * passes on the first value that cannot be written as an error. Each text ends with a marker line
 * for its kind, and remove_desktop_entry deletes a file only if it finds that line.
 */
#include "platform/desktop_entry_files.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "base/files.hpp"
#include "base/utf8.hpp"

namespace vq::platform {
namespace {

namespace fs = std::filesystem;

// One of these characters anywhere in an argument makes desktop_exec_argument put the whole
// argument in quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Changing either string would make remove_desktop_entry leave entries already on disk in place,
// since it would no longer recognise them.
std::string_view marker(EntryKind kind) {
  return kind == EntryKind::Autostart ? "X-Velquist-Entry=autostart" : "X-Velquist-Entry=file-manager";
}

// A string value of a Desktop Entry file: backslashes doubled.
std::string escape_string_value(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else
      out.push_back(c);
  }
  return out;
}

// A line break in the name would end the Name line and let the rest be read as further keys.
Result<std::string> name_value(std::string_view name) {
  for (char32_t c : decode_utf8_lossy(name))
    if (is_control_char(c)) return err("a name with a control character cannot be written");
  return escape_string_value(name);
}

// An unset, empty or relative variable falls back to the folder under HOME, or under "/" when HOME
// is unset or empty too.
fs::path xdg_dir(const char* variable, const char* fallback_under_home) {
  const char* set = std::getenv(variable);
  if (set && *set && fs::path(set).is_absolute()) return fs::path(set);
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/") / fallback_under_home;
}

}  // namespace

Result<std::string> desktop_exec_argument(std::string_view arg) {
  if (utf8_lossy(arg) != arg) return err("the program's path is not UTF-8");
  for (char32_t c : decode_utf8_lossy(arg))
    if (is_control_char(c)) return err("the program's path holds a control character");
  std::string quoted;
  bool needs_quotes = arg.empty() || arg.find_first_of(kReserved) != std::string_view::npos;
  for (char c : arg) {
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    // First of two layers of escaping: /opt/a$b becomes "/opt/a\$b" here, and escape_string_value
    // then doubles the backslash to give "/opt/a\\$b". A reader undoes them in the opposite order.
    if (needs_quotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted.push_back('\\');
    quoted.push_back(c);
  }
  if (needs_quotes) quoted = "\"" + quoted + "\"";
  return escape_string_value(quoted);
}

namespace {

// The Exec program and the Name of an entry, as written in it.
Result<std::pair<std::string, std::string>> entry_values(const fs::path& program, std::string_view name) {
  auto exec = desktop_exec_argument(program.string());
  if (!exec) return exec.take_error();
  auto shown = name_value(name);
  if (!shown) return shown.take_error();
  return std::pair{std::move(exec).value(), std::move(shown).value()};
}

}  // namespace

Result<std::string> autostart_entry_text(const fs::path& program, std::string_view name) {
  auto values = entry_values(program, name);
  if (!values) return values.take_error();
  return fmt::format(
      "[Desktop Entry]\nType=Application\nName={}\nExec={}\nTerminal=false\nX-GNOME-Autostart-enabled=true\n{}\n",
      values->second, values->first, marker(EntryKind::Autostart));
}

Result<std::string> file_manager_entry_text(const fs::path& program, std::string_view name) {
  auto values = entry_values(program, name);
  if (!values) return values.take_error();
  // Only the unknown-file type: GIO would make this user-folder entry the
  // default opener of any type it names that has no default set.
  return fmt::format(
      "[Desktop Entry]\nType=Application\nName={}\nExec={} --idea-add %F\nMimeType=application/octet-stream;\n"
      "Terminal=false\nCategories=Utility;\n{}\n",
      values->second, values->first, marker(EntryKind::FileManager));
}

Status write_desktop_entry(const fs::path& file, std::string_view text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return err(os_error_text(ec));
  return write_file_atomic(file, text);
}

Status remove_desktop_entry(const fs::path& file, EntryKind kind) {
  std::error_code ec;
  // symlink_status does not follow links, so a symlink, dangling or not, gets past this line and
  // is left alone by the next.
  if (!fs::exists(fs::symlink_status(file, ec))) return {};
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
  auto text = read_file(file);
  if (!text) return text.take_error();
  if (text->find(std::string(marker(kind)) + "\n") == std::string::npos) return {};
  // remove returns false without an error when the file vanished in the meantime, which counts as
  // success.
  if (!fs::remove(file, ec) && ec) return err(os_error_text(ec));
  return {};
}

fs::path autostart_entry_path(std::string_view app_id) {
  return xdg_dir("XDG_CONFIG_HOME", ".config") / "autostart" / (std::string(app_id) + ".desktop");
}

fs::path file_manager_entry_path(std::string_view app_id) {
  return xdg_dir("XDG_DATA_HOME", ".local/share") / "applications" / (std::string(app_id) + "-add.desktop");
}

}  // namespace vq::platform
