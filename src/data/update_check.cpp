/*
 * Asks the update server for its version document and makes an offer of it when that version is
 * higher than the running one. A fetch builds its address from update_base, reads the body under a
 * size cap and a time limit, and hands it to read_version_document, which checks the fields before
 * comparing versions. The start-up path first claims its turn through a stamp in the settings
 * table; the command skips that throttle. An empty optional means success with nothing to offer.
 */
#include "data/update_check.hpp"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "app/app.hpp"
#include "app/event_names.hpp"
#include "base/ascii_text.hpp"
#include "base/http_fetch.hpp"
#include "base/json_read.hpp"
#include "base/text_trim.hpp"
#include "base/utf8.hpp"
#include "platform/manifest.hpp"

namespace vq {
namespace {

constexpr const char* kNetwork = "update_error:network";
constexpr const char* kServer = "update_error:server";
constexpr std::size_t kMaxVersionDocument = 65536;
constexpr std::chrono::milliseconds kUpdateTimeout{10000};

// Trimmed again at the end because dropping slashes can bare a blank: "host /" becomes "host ",
// then "host".
std::string clean_base(std::string_view text) {
  std::string_view t = trim_view(text);
  while (!t.empty() && t.back() == '/') t.remove_suffix(1);
  return std::string(trim_view(t));
}

std::string own_version() { return platform::embedded_manifest().version; }

}  // namespace

Json UpdateInfo::to_json() const {
  Json j = Json::object();
  j["current"] = current;
  j["version"] = version;
  j["url"] = url;
  j["notes"] = notes ? Json(*notes) : Json(nullptr);
  return j;
}

// Every dot closes a piece and an empty piece counts as 0: "1..2" gives {1, 0, 2} and an empty
// text gives {0}, so the result is never empty.
std::vector<std::uint64_t> parse_version(std::string_view text) {
  std::string_view t = trim_view(text);
  while (t.starts_with('v')) t.remove_prefix(1);
  while (t.starts_with('V')) t.remove_prefix(1);
  std::vector<std::uint64_t> parts;
  size_t start = 0;
  for (;;) {
    size_t end = t.find('.', start);
    std::string_view piece = t.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::uint64_t value = 0;
    bool overflow = false;
    for (char c : piece) {
      if (c < '0' || c > '9') break;
      std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      // Tested before multiplying, since unsigned arithmetic would wrap silently: with
      // 1844674407370955161 read so far a 5 still fits, a 6 does not.
      if (value > (UINT64_MAX - digit) / 10) {
        overflow = true;
        break;
      }
      value = value * 10 + digit;
    }
    parts.push_back(overflow ? 0 : value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool is_newer_version(std::string_view remote, std::string_view current) {
  auto r = parse_version(remote), c = parse_version(current);
  // Numbers are compared from the left and a missing piece counts as 0, so "1.10" beats "1.9"
  // while "1.4" and "1.4.0" are equal.
  for (size_t i = 0; i < std::max(r.size(), c.size()); ++i) {
    std::uint64_t a = i < r.size() ? r[i] : 0, b = i < c.size() ? c[i] : 0;
    if (a != b) return a > b;
  }
  return false;
}

std::string update_base() {
  if (const char* env = std::getenv("VELQUIST_UPDATE_BASE")) {
    std::string base = clean_base(env);
    // An override that is not valid UTF-8 comes back changed from utf8_lossy, and the built-in
    // address is used instead.
    if (!base.empty() && utf8_lossy(base) == base) return base;
  }
  return clean_base(VQ_UPDATE_BASE);
}

Result<std::optional<UpdateInfo>> read_version_document(std::string_view body, std::string_view current) {
  auto parsed = parse_json(body);
  if (!parsed || !parsed->is_object()) return err(kServer);
  UpdateInfo info;
  info.current = std::string(current);
  FieldReader r(parsed.value());
  r.required("version", as_text, info.version)
      .required("url", as_text, info.url)
      .optional("notes", as_text, info.notes);
  if (!r.status()) return err(kServer);
  if (trim_view(info.version).empty() || trim_view(info.url).empty()) return err(kServer);
  // The page opens this address: a script, a local file or a program must never get there.
  if (!starts_with_ascii_ci(trim_view(info.url), "https://")) return err(kServer);
  // Compared last, so a malformed document is an error even when its version is old.
  if (!is_newer_version(info.version, current)) return std::optional<UpdateInfo>{};
  return std::optional<UpdateInfo>{std::move(info)};
}

Result<std::optional<UpdateInfo>> fetch_update_info(std::string_view current) {
  std::string url = update_base() + "/version.json";
  if (!url.starts_with("https://") && private_fetch_port() == 0) return err(kNetwork);
  HttpGetResult got = http_get(url, kMaxVersionDocument, kUpdateTimeout);
  // A read that broke off carries no response: test it first.
  if (got.failure == HttpGetResult::Failure::Read) return err(kServer);
  if (got.failure == HttpGetResult::Failure::Request || !got.response) return err(kNetwork);
  if (got.response->truncated) return err(kServer);
  return read_version_document(got.response->body, current);
}

// Reads and stamps in one with_db call. The stamp is written before the fetch, so a failed fetch
// also uses up the interval: claimed at 1000000, the next claim fails at 1086399 and succeeds at
// 1086400.
bool claim_startup_check(App& app, std::int64_t now) {
  return app.state().with_db([&](Database& db) {
    if (auto st = db.prepare("SELECT value FROM settings WHERE key = 'last_update_check'")) {
      if (auto row = st->step(); row && row.value() && st->is_text(0)) {
        std::string text = st->text(0);
        char* end = nullptr;
        // strtoll reports overflow only through errno and never clears it, so an old value would
        // spoil the test below.
        errno = 0;
        long long stamp = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be a number; strtoll itself would skip leading blanks and stop at
        // trailing characters. Anything else counts as no stamp, and the check is due.
        bool number =
            !text.empty() && end && *end == '\0' && errno == 0 && !std::isspace(static_cast<unsigned char>(text[0]));
        if (number && now - stamp < kUpdateCheckInterval) return false;
      }
    }
    if (auto st = db.prepare("INSERT INTO settings (key, value) VALUES ('last_update_check', ?1) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"))
      (void)st->bind(1, std::to_string(now)).run();
    return true;
  });
}

void start_startup_update_check(App& app) {
  app.workers().post([&app] {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    auto found = app.blocking().run_and_wait<std::optional<UpdateInfo>>(
        [&]() -> Result<std::optional<UpdateInfo>> {
          if (!claim_startup_check(app, now.count())) return std::optional<UpdateInfo>{};
          return fetch_update_info(own_version());
        },
        "");
    // An error ends here unreported; the page hears only of an offer.
    if (found && found.value()) app.emit(events::kUpdateAvailable, found.value()->to_json());
  });
}

void register_update_commands(CommandTable& table) {
  table.add("update_check", CommandKind::Async, [](CommandContext& ctx) -> Result<Json> {
    auto found =
        ctx.app.blocking().run_and_wait<std::optional<UpdateInfo>>([] { return fetch_update_info(own_version()); }, "");
    if (!found) return found.take_error();
    // Null tells the caller there is no newer version, while a failed fetch is returned as an
    // error.
    if (!found.value()) return Json(nullptr);
    return found.value()->to_json();
  });
}

}  // namespace vq
