// Another client holding a global shortcut: grabs the key given as
// "<modifier mask> <keysym name>" on the root window, prints "held", waits.
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  Display *display = XOpenDisplay(NULL);
  if (!display) return 1;
  unsigned int modifiers = (unsigned int)strtoul(argv[1], NULL, 0);
  KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
  // With and without Num Lock and Caps Lock, as a desktop's own grabs are.
  unsigned int extras[] = {0, Mod2Mask, LockMask, Mod2Mask | LockMask};
  for (int i = 0; i < 4; i++)
    XGrabKey(display, code, modifiers | extras[i], DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  printf("held\n");
  fflush(stdout);
  for (;;) pause();
}
