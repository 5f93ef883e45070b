/*
 * Checks how a page's title is found and tidied. title_of_page is run on whole pages, where meta
 * tags come before the title element, and clean_title_text on raw title text. The two lower-level
 * searches, meta_content_attr and last_meta_tag_start, are called directly with byte offsets to
 * pin down their limits. Those searches take a lower-case copy of the page, so that copy has to
 * keep the offsets of the original.
 */
#include "base/page_title.hpp"

#include <gtest/gtest.h>

using namespace vq;

namespace {

// Folds both outcomes into one string, so a table can list a title or an error in the same column.
std::string page_title_or_error(std::string_view page) {
  auto r = title_of_page(page);
  return r ? r.value() : "error: " + r.error();
}

}  // namespace

TEST(CleanTitleText, ReferencesWhiteSpaceControlsAndLength) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  // References are decoded before white space is collapsed, so "a&#10;b" becomes "a b". Control
  // characters vanish without leaving a space. Surrogates, values above 0x10FFFF and unknown names
  // stay as written. Text with nothing left gives no value, not an empty string.
  for (const auto& c : std::vector<Case>{
           {"A &amp; B", "A & B"},
           {"&lt;b&gt; &quot;q&quot; &apos;", "<b> \"q\" '"},
           {"&#x4E2D;&#25991;", "中文"},
           {"&#+65;&#X+41;", "AA"},
           {"&#xD800;", "&#xD800;"},
           {"&#x110000;", "&#x110000;"},
           {"&#99999999999;", "&#99999999999;"},
           {"&#-1;", "&#-1;"},
           {"&#;", "&#;"},
           {"&copy;", "&copy;"},
           {"&AMP;", "&AMP;"},
           {"&amp without", "&amp without"},
           {"&verylongname;x", "&verylongname;x"},  // no ";" within ten characters
           {"&&amp;", "&&"},                        // the second "&" starts its own reference
           {"&nbsp;&nbsp;Title&nbsp;", "Title"},
           {"  a\n\t  b\xE3\x80\x80"
            "c  ",
            "a b c"},
           {"a&#10;b", "a b"},
           {"x\x01y&#127;z", "xyz"},
           {"   ", std::nullopt},
           {"&nbsp;", std::nullopt},
       }) {
    EXPECT_EQ(clean_title_text(c.in), c.out) << c.in;
  }
  // Each character takes three bytes in UTF-8, so 900 bytes are cut to 600.
  std::string long_title;
  for (int i = 0; i < 300; ++i) long_title += "题";
  auto cut = clean_title_text(long_title);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 200u * 3) << "200 characters, not bytes";
}

TEST(PageTitle, MetaTagsThenTitleElement) {
  struct Case {
    std::string page;
    std::string title;
  };
  // An empty og:title falls through to the next source. A space before "=" is accepted, but a
  // space after it or an unquoted value makes the tag unusable, and the title element is taken
  // instead.
  for (const auto& c : std::vector<Case>{
           {R"(<meta property="og:title" content="A &amp; B"><title>Other</title>)", "A & B"},
           {R"(<meta property="og:title" content=""><meta name="twitter:title" content='T'>)", "T"},
           {R"(<META PROPERTY="OG:TITLE" CONTENT="Mixed Case">)", "Mixed Case"},
           {R"(<meta content ="before" property="og:title">)", "before"},
           {R"(<meta content= "spaced" property="og:title"><title>After</title>)", "After"},
           {R"(<meta property="og:title" content=unquoted><title>Fallback</title>)", "Fallback"},
           {R"(<meta property="og:title" contents-list="x" content="no"><title>F</title>)", "F"},
           {"<html><title>\n    Split\n    over   lines\n  </title>", "Split over lines"},
           {R"(<title lang="en">With attributes</title>)", "With attributes"},
           {"<title>Only an opening", "error: 页面未提供标题"},
           {"<p>nothing here</p>", "error: 页面未提供标题"},
           {"<title>   </title>", "error: 页面未提供标题"},
           // A key with no ">" after it ends the search, even with a title before it.
           {"<title>Early</title> og:title", "error: 页面未提供标题"},
       }) {
    EXPECT_EQ(page_title_or_error(c.page), c.title) << c.page;
  }
}

TEST(PageTitle, ContentAttributeRange) {
  std::string page = R"(<meta name="x" content="Value">)";
  auto lower = ascii_lowercase(page);
  // The names are matched in the lower-case copy, but the value comes back as "Value", with the
  // page's own capitals.
  EXPECT_EQ(meta_content_attr(lower, page, 0, page.size() - 1), "Value");
  // An empty range, a reversed one and an end past the text all give no value.
  EXPECT_EQ(meta_content_attr(lower, page, 5, 5), std::nullopt);
  EXPECT_EQ(meta_content_attr(lower, page, 6, 2), std::nullopt);
  EXPECT_EQ(meta_content_attr(lower, page, 0, page.size() + 1), std::nullopt);
  std::string cjk = "<meta content=\"中\">";
  // The character starts at byte 15 and takes three bytes, so an end of 16 would split it.
  EXPECT_EQ(meta_content_attr(ascii_lowercase(cjk), cjk, 0, 16), std::nullopt) << "inside a character";
  // "<meta" is five bytes long: before offset 3 it is incomplete, before offset 5 it is whole and
  // starts at 0.
  EXPECT_EQ(last_meta_tag_start(lower, 3), std::nullopt);
  EXPECT_EQ(last_meta_tag_start(lower, 5), 0u);
}
