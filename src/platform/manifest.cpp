/*
 * Reads the program's JSON configuration into a Manifest and answers questions from it.
 * parse_manifest checks the text section by section, handing windows and capabilities to their own
 * readers, and the first error ends the parse, so no half-filled Manifest gets out.
 * embedded_manifest does this once for the built-in text and keeps the result. asset_scope_folders
 * and page_may_call then work on a finished Manifest without changing it.
 */
#include "platform/manifest.hpp"

#include <stdexcept>

#include "base/json_read.hpp"
#include "platform/manifest_data.hpp"

namespace vq::platform {
namespace {

Result<int> read_dimension(const Json& obj, std::string_view key) {
  auto v = required_field(obj, key, as_integer);
  if (!v) return v.take_error();
  // The range is checked on the integer as read, before it is narrowed, so the cast cannot
  // overflow. 1 and 100000 are both accepted.
  if (v.value() <= 0 || v.value() > 100000) return err(fmt::format("window {} out of range", key));
  return static_cast<int>(v.value());
}

Result<ManifestWindow> read_window(const Json& obj) {
  VQ_TRY(expect_record(obj, "ManifestWindow"));
  ManifestWindow w;
  WindowOptions& s = w.window_options;
  FieldReader r(obj);
  r.required("label", as_text, s.label)
      .required("url", as_text, w.url)
      .defaulted("title", as_text, s.title)
      .defaulted("create", as_flag, w.create)
      .defaulted("visible", as_flag, s.visible)
      .defaulted("decorations", as_flag, s.decorated)
      .defaulted("transparent", as_flag, s.transparent)
      .defaulted("resizable", as_flag, s.resizable)
      .defaulted("skip_taskbar", as_flag, s.skip_taskbar)
      .defaulted("always_on_top", as_flag, s.always_on_top)
      .defaulted("focus", as_flag, s.focus)
      .defaulted("drag_drop", as_flag, s.file_drop);
  // The outcome of the whole chain is read here, before any of its fields is used.
  VQ_TRY(r.status());
  auto width = read_dimension(obj, "width");
  if (!width) return width.take_error();
  auto height = read_dimension(obj, "height");
  if (!height) return height.take_error();
  s.size = {width.value(), height.value()};
  if (s.label.empty()) return err("window label empty");
  return w;
}

Result<Capability> read_capability(const Json& obj) {
  VQ_TRY(expect_record(obj, "Capability"));
  Capability c;
  FieldReader r(obj);
  r.required("identifier", as_text, c.identifier).required("windows", as_texts, c.windows);
  VQ_TRY(r.status());
  // The keys are module names not known beforehand, so this object is walked by hand. It must be
  // present, but may be empty and then grants nothing.
  auto perms = obj.find("permissions");
  if (perms == obj.end() || !perms->is_object()) return err("capability permissions must be an object");
  for (const auto& [module, commands] : perms->items()) {
    auto list = as_texts(commands);
    if (!list) return list.take_error();
    c.permissions.emplace(module, std::move(list).value());
  }
  return c;
}

// Only a star at the end is a wildcard: "note-*" matches "note-7" and "note-" but not "notes", and
// "*" alone matches every label. A star elsewhere is compared as an ordinary character.
bool label_matches(std::string_view pattern, std::string_view label) {
  if (!pattern.empty() && pattern.back() == '*') return label.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == label;
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view json_text) {
  auto parsed = parse_json(json_text);
  if (!parsed) return parsed.take_error();
  const Json& root = parsed.value();
  VQ_TRY(expect_record(root, "Manifest"));
  Manifest m;
  FieldReader r(root);
  r.required("product_name", as_text, m.product_name)
      .required("version", as_text, m.version)
      .required("identifier", as_text, m.identifier)
      .defaulted("description", as_text, m.description)
      .defaulted("icons", as_texts, m.icons);
  VQ_TRY(r.status());

  auto windows = root.find("windows");
  if (windows == root.end() || !windows->is_array()) return err("manifest windows must be a list");
  for (const auto& w : *windows) {
    auto win = read_window(w);
    if (!win) return win.take_error();
    m.windows.push_back(std::move(win).value());
  }

  auto security = root.find("security");
  if (security == root.end()) return err("manifest security missing");
  VQ_TRY(expect_record(*security, "Security"));
  FieldReader sr(*security);
  sr.required("csp", as_text, m.csp).required("asset_csp", as_text, m.asset_csp);
  VQ_TRY(sr.status());
  if (auto ap = security->find("asset_protocol"); ap != security->end()) {
    VQ_TRY(expect_record(*ap, "AssetProtocol"));
    FieldReader ar(*ap);
    ar.defaulted("enabled", as_flag, m.asset_protocol).defaulted("scope", as_texts, m.asset_scope);
    VQ_TRY(ar.status());
  }

  // Capabilities may be left out; the list then stays empty and page_may_call refuses every call.
  if (auto caps = root.find("capabilities"); caps != root.end()) {
    if (!caps->is_array()) return err("manifest capabilities must be a list");
    for (const auto& c : *caps) {
      auto cap = read_capability(c);
      if (!cap) return cap.take_error();
      m.capabilities.push_back(std::move(cap).value());
    }
  }
  return m;
}

const Manifest& embedded_manifest() {
  // A local static is initialized once even when threads race for it. If the parse fails, the
  // exception leaves it uninitialized and the next call tries again.
  static const Manifest manifest = [] {
    auto m = parse_manifest(embedded_manifest_text());
    if (!m) throw std::runtime_error("manifest: " + m.error());
    return std::move(m).value();
  }();
  return manifest;
}

Result<std::vector<std::filesystem::path>> asset_scope_folders(const Manifest& manifest,
                                                               const std::filesystem::path& app_data_dir) {
  constexpr std::string_view kPrefix = "$APPDATA/";
  constexpr std::string_view kTree = "/**";
  std::vector<std::filesystem::path> out;
  for (const auto& entry : manifest.asset_scope) {
    std::string_view e = entry;
    if (!e.starts_with(kPrefix) || !e.ends_with(kTree) || e.size() <= kPrefix.size() + kTree.size())
      return err(fmt::format("asset scope entry not supported: {}", entry));
    std::filesystem::path relative(std::string(e.substr(kPrefix.size(), e.size() - kPrefix.size() - kTree.size())));
    for (const auto& part : relative)
      if (part == ".." || part == ".") return err(fmt::format("asset scope entry not supported: {}", entry));
    out.push_back(app_data_dir / relative);
  }
  return out;
}

// Grants add up: one capability that lists both the window and the command is enough, and none can
// take away what another gives. Commands must match exactly, with no wildcard.
bool page_may_call(const Manifest& manifest, std::string_view label, std::string_view module,
                   std::string_view command) {
  for (const auto& cap : manifest.capabilities) {
    bool listed = false;
    for (const auto& pattern : cap.windows) listed = listed || label_matches(pattern, label);
    if (!listed) continue;
    auto it = cap.permissions.find(module);
    // A later capability may still grant this module, so the search goes on.
    if (it == cap.permissions.end()) continue;
    for (const auto& c : it->second)
      if (c == command) return true;
  }
  return false;
}

}  // namespace vq::platform
