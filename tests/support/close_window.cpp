// Asks the shown top-level window of a title to close, as a window manager's close button
// does (WM_DELETE_WINDOW), so a program under test quits the way a user makes it quit. With a
// process number, only a window of that process (_NET_WM_PID): the tests share one display,
// and another test's window may bear the same title.
//   close_window TITLE [PID]   exit 0 once asked, 1 when no such window is shown

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The process a window says it belongs to, or 0.
unsigned long OwnerOf(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data && items == 1 && format == 32) {
    pid = *reinterpret_cast<unsigned long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

Window FindShown(Display* display, Window window, const char* title, unsigned long pid) {
  XWindowAttributes attributes;
  char* name = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
      XFetchName(display, window, &name) && name) {
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    if (same && (pid == 0 || OwnerOf(display, window) == pid)) return window;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    found = FindShown(display, children[i], title, pid);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: close_window TITLE [PID]\n", stderr);
    return 2;
  }
  const unsigned long pid = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 0;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("close_window: no X display\n", stderr);
    return 1;
  }
  const Window window = FindShown(display, DefaultRootWindow(display), argv[1], pid);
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
