#include "program/integrity_check.hpp"

#include <fmt/format.h>

#include "base/files.hpp"
#include "base/utf8.hpp"
#include "data/daily_snapshot.hpp"

namespace vq {
namespace {

// quick_check may list thousands of problems, each possibly spanning lines;
// the first few, shortened, on one line say enough.
constexpr std::size_t kProblemsShown = 3;
constexpr std::size_t kProblemChars = 160;

std::string one_line(std::string_view text) {
  std::u32string chars = decode_utf8_lossy(text);
  bool cut = chars.size() > kProblemChars;
  if (cut) chars.resize(kProblemChars);
  for (auto& c : chars)
    if (c == U'\n' || c == U'\r') c = U' ';
  return encode_utf8(chars) + (cut ? "…" : "");
}

std::string problem_summary(const std::vector<std::string>& problems) {
  std::string out;
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    if (!out.empty()) out += "; ";
    out += one_line(problems[i]);
  }
  if (problems.size() > kProblemsShown) out += fmt::format("; …（共 {} 处）", problems.size());
  return out;
}

std::string snapshot_hint(const std::filesystem::path& backups) {
  auto snapshots = snapshots_newest_first(backups);
  if (snapshots.empty()) return fmt::format("文件夹 {} 中没有每日快照", path_text(backups));
  return fmt::format("最新的每日快照: {}（快照文件夹 {}）", path_text(snapshots.front()), path_text(backups));
}

}  // namespace

Status refuse_damaged_database(Database& db, const std::filesystem::path& file,
                               const std::filesystem::path& backups) {
  auto problems = db.quick_check();
  if (problems && problems->empty()) return {};
  db.leave_file_as_found();
  std::string detail = problems ? problem_summary(problems.value()) : one_line(problems.error());
  return err(fmt::format("数据库文件未通过完整性检查，程序未使用也未改动它: {} ({})；{}", path_text(file), detail,
                         snapshot_hint(backups)));
}

}  // namespace vq
