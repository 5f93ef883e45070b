/* wrong_place WINDOW X Y: tells a window it is at (X, Y) without moving it,
 * as a window manager's configure notice would (a synthetic ConfigureNotify).
 * Stands in for a window manager that leaves a client with a wrong place. */
#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  if (argc < 4) return 2;
  Display *d = XOpenDisplay(NULL);
  if (!d) return 1;
  Window w = strtoul(argv[1], NULL, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 1;
  XEvent e = {0};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.send_event = True;
  e.xconfigure.event = e.xconfigure.window = w;
  e.xconfigure.x = atoi(argv[2]);
  e.xconfigure.y = atoi(argv[3]);
  e.xconfigure.width = a.width;
  e.xconfigure.height = a.height;
  XSendEvent(d, w, False, StructureNotifyMask, &e);
  XCloseDisplay(d);
  return 0;
}
