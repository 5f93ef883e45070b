/*
 * Checks what the embedded web bundle needs: finding a file by its path and unpacking it, choosing
 * a content type from the extension, and turning system locale names into language tags.
 */
#include "platform/bundle.hpp"

#include <gtest/gtest.h>

#include "platform/languages.hpp"
#include "platform/mime.hpp"

using namespace vq;
using namespace vq::platform;

TEST(Bundle, FilesComeBackAsTheyWereBuilt) {
  std::string script;
  for (int i = 0; i < 2000; ++i) script += "export const value" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  std::string packed = brotli_compress(script);
  std::string raw = "<!doctype html>";
  // Entries hold bare pointers into raw and packed, so those strings must stay unchanged while the
  // entries are in use.
  std::vector<BundleFile> files{
      {"/index.html", "text/html", reinterpret_cast<const unsigned char*>(raw.data()), raw.size(), raw.size(), false},
  };
  // Where Brotli is not available, only the uncompressed entry is checked.
  if (bundle_brotli_available()) {
    ASSERT_FALSE(packed.empty());
    // The script repeats one line with changing numbers, so it must pack to less than a quarter.
    EXPECT_LT(packed.size(), script.size() / 4);
    files.push_back({"/assets/index-1.js", "text/javascript", reinterpret_cast<const unsigned char*>(packed.data()),
                     packed.size(), script.size(), true});
    EXPECT_EQ(bundle_file_bytes(*find_bundle_file(files, "/assets/index-1.js")).value(), script);
    // A damaged entry is an error, never garbage served as the page.
    std::string damaged = packed.substr(0, packed.size() / 2);
    BundleFile bad{"/x.js",        "text/javascript", reinterpret_cast<const unsigned char*>(damaged.data()),
                   damaged.size(), script.size(),     true};
    EXPECT_FALSE(bundle_file_bytes(bad));
  }
  EXPECT_EQ(bundle_file_bytes(*find_bundle_file(files, "/index.html")).value(), raw);
  // Lookup is exact: no shortened name and no missing "/" is forgiven.
  EXPECT_EQ(find_bundle_file(files, "/index.htm"), nullptr);
  EXPECT_EQ(find_bundle_file(files, "index.html"), nullptr);
}

TEST(Bundle, ContentTypesByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-3f.js", "text/javascript"},
      {"/assets/index.CSS", "text/css"},
      {"/assets/Assistant-Regular.woff2", "font/woff2"},
      {"/skins/dawn-ridge.jpg", "image/jpeg"},
      {"a.svg", "image/svg+xml"},
      {"/noext", "application/octet-stream"},
      {"/dir.v1/file", "application/octet-stream"},
      {"x.exe", "application/octet-stream"},
  };
  // The extension counts in any letter case, and only within the last path segment: "/dir.v1/file"
  // has none. Unknown ones fall back to application/octet-stream.
  for (const auto& [name, type] : cases) EXPECT_EQ(mime_type_for(name), type) << name;
}

TEST(Languages, SystemLocaleNamesBecomeLanguageTags) {
  using V = std::vector<std::string>;
  // The encoding suffix goes and "_" becomes "-", so "de_DE.UTF-8" and "de_DE" both give "de-DE",
  // which is kept once at its first place. "C" names no language and is dropped.
  EXPECT_EQ(web_languages_from_locale_names({"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}), (V{"de-DE", "de"}));
  EXPECT_EQ(web_languages_from_locale_names({"zh_CN.UTF-8", "zh_CN", "zh", "en_US", "en", "C"}),
            (V{"zh-CN", "zh", "en-US", "en"}));
  EXPECT_EQ(web_languages_from_locale_names({"ca_ES@valencia", "ca_ES", "ca"}), (V{"ca-ES", "ca"}));
  // With nothing usable the list stays empty; no default language is put in.
  EXPECT_EQ(web_languages_from_locale_names({"C", "POSIX"}), V{});
}
