/*
 * Checks how hotkey text is parsed, cleaned and displayed: many spellings of a shortcut must meet
 * in one canonical form, and text that names no single key must be refused.
 */
#include "base/hotkey_text.hpp"

#include <gtest/gtest.h>

using namespace vq;

TEST(HotkeyText, NormaliseParseSanitise) {
  struct Case {
    const char* text;
    const char* canonical;  // nullptr: refused
  };
  // A key alone will do, modifiers alone will not. The key comes last whatever the typed order, so
  // "q+alt" gives "alt+KeyQ".
  const Case cases[] = {
      {"Alt + Q", "alt+KeyQ"},
      {"q+alt", "alt+KeyQ"},
      {"ctrl+shift+m", "ctrl+shift+KeyM"},
      {"Control+Option+Cmd+F5", "ctrl+alt+super+F5"},
      {"alt+num3", "alt+Numpad3"},
      {"alt+ArrowUp", "alt+ArrowUp"},
      {"alt+up", "alt+ArrowUp"},
      {"space", "Space"},
      {"alt\u3000+\tt", "alt+KeyT"},
      {"alt+", nullptr},
      {"+q", nullptr},
      {"alt++q", nullptr},
      {"alt+q+w", nullptr},
      {"ctrl+shift", nullptr},
      {"", nullptr},
      {"alt+ä", nullptr},
      {"hyper+q", nullptr},
  };
  for (const auto& c : cases) {
    auto sc = parse_hotkey(c.text);
    if (c.canonical) {
      ASSERT_TRUE(sc) << c.text;
      EXPECT_EQ(sc->canonical(), c.canonical) << c.text;
    } else {
      EXPECT_FALSE(sc) << c.text;
    }
  }
  EXPECT_EQ(*parse_hotkey("alt+q"), *parse_hotkey("Q + ALT"));
  // Cleaning keeps the short spelling, not "alt+KeyQ"; unparsable text yields the second argument.
  EXPECT_EQ(sanitize_hotkey(" Alt + Q ", "alt+t"), "alt+q");
  EXPECT_EQ(sanitize_hotkey("alt+", "alt+t"), "alt+t");
}

TEST(HotkeyText, DisplayForm) {
  EXPECT_EQ(accelerator_text("alt+q"), "Alt+Q");
  EXPECT_EQ(accelerator_text("alt+shift+up"), "Alt+Shift+↑");
  // Display drops the empty part that parsing refuses in "alt++q".
  EXPECT_EQ(accelerator_text("ctrl++f5"), "Ctrl+F5");
  EXPECT_EQ(accelerator_text("command+pageup"), "Win+Pageup");
}
