#pragma once
// A text caret in any view stops blinking once the desktop's
// gtk-cursor-blink-timeout has passed without a key, click or focus, and
// blinks again from its next move, as GTK's own entries do. WebKit follows
// the desktop's blink settings but not that timeout, and each blink redraws a
// composited view, frosted layers and all (a quarter to half a core under a
// skin with software GL). At rest the caret stays drawn. Resting it touches
// nothing a key needs (focus, text, selection): a key typed at any moment,
// the rest's own included, lands.

namespace vq::platform::gtk {

// Setup, on the main thread once GTK is up.
void rest_carets_when_left_alone();

}  // namespace vq::platform::gtk
