// Asks the shown top-level window of a title to close, as a window manager's close button
// does (WM_DELETE_WINDOW), so a program under test quits the way a user makes it quit.
//   close_window TITLE      exit 0 once asked, 1 when no such window is shown

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

Window FindShown(Display* display, Window window, const char* title) {
  XWindowAttributes attributes;
  char* name = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      XFetchName(display, window, &name) && name) {
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    if (same) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindShown(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: close_window TITLE\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("close_window: no X display\n", stderr);
    return 1;
  }
  const Window window = FindShown(display, DefaultRootWindow(display), argv[1]);
  if (window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }
  XCloseDisplay(display);
  return window ? 0 : 1;
}
