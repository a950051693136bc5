/*
 * Starts a virtual X server as a child process and works on it as an ordinary client: it finds a
 * program's window, types into it, resizes it, asks it to close and reads its pixels back. The
 * server comes first, since the client connects by the display name the server reports. The window
 * calls share one connection, and failed requests come back as empty or zero results instead of
 * ending the test. Calls that change something wait until the server has handled them, but the
 * program owning the window reacts later, so its reaction has to be polled for.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace rooster::window_test {

// The condition is tried before the clock is looked at, so it runs at least once even with no
// patience, and once more after a sleep that overran the end.
bool WaitUntil(const std::function<bool()>& condition, milliseconds patience, milliseconds step) {
  const auto end = Clock::now() + patience;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(step);
  }
}

// Blocks until the server reports its number or its end of the pipe closes. On failure the name
// stays as it was.
VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test killed halfway leaves no server behind
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The write end stays open across exec, so the server can be told its number as text.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // Leaves without running the exit handlers or flushing the buffers copied from the test
    // process. It also closes the pipe, which the parent reads as the end.
    _exit(127);
  }
  // While the parent held this end too, a server that died early would never give end of file and
  // the read below would hang.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  // For example "99" and a newline give ":99".
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // A pid of 0 or -1 would make kill signal a whole group of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int raw = 0;
  waitpid(pid_, &raw, 0);
}

namespace {

// A window that changes size or goes away between two requests makes a
// request fail; the caller sees an empty result and asks again.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient(const std::string& display) {
  // The handler holds for the whole process. Xlib's own would end the process at the first failed
  // request.
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(display.c_str());
  // Maps of top-level windows are reported from here on, so a program whose maps are to be counted
  // must start later.
  if (display_) XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

// Takes all waiting events off the queue and adds to a running total, so a second call continues
// the count.
int XClient::TopLevelMaps() {
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent event{};
    XNextEvent(display_, &event);
    if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display_)) ++topLevelMaps_;
  }
  return topLevelMaps_;
}

XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

namespace {

pid_t PidOfWindow(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  pid_t pid = 0;
  // Xlib hands over items of format 32 as longs, even where a long has 64 bits, hence the cast.
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

}  // namespace

// Among the children of `parent`, and theirs, where a window manager has
// put a window in a frame of its own.
static Window FindNamed(Display* display, Window parent, const std::string& title, pid_t pid,
                        int depth) {
  Window root = 0;
  Window grandparent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    // A window not viewable is skipped with everything inside it, so finding a window also means
    // that it is on the screen.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      // A pid of 0 accepts any owner.
      if (title == name && (pid == 0 || PidOfWindow(display, children[i]) == pid))
        found = children[i];
      XFree(name);
    }
    if (!found && depth > 0) found = FindNamed(display, children[i], title, pid, depth - 1);
  }
  if (children) XFree(children);
  return found;
}

// Depth 1 covers the top-level windows and their direct children.
unsigned long XClient::FindWindow(const std::string& title, pid_t pid) {
  return FindNamed(display_, DefaultRootWindow(display_), title, pid, 1);
}

std::string XClient::WindowTitle(unsigned long window) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts units of four bytes, so at most 4096 bytes of title are read.
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type, &format, &items,
                         &left, &data) == Success &&
      data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return title;
}

std::pair<int, int> XClient::WindowSize(unsigned long window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0};
  return {attributes.width, attributes.height};
}

Capture XClient::Grab(unsigned long window) {
  Capture capture;
  const auto [width, height] = WindowSize(window);
  if (width <= 0 || height <= 0) return capture;
  // The size was asked for separately: if the window has shrunk since, this request fails and the
  // capture stays empty.
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return capture;
  capture.width = width;
  capture.height = height;
  capture.pixels.resize(static_cast<std::size_t>(width) * height);
  const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
  for (int y = 0; y < height; ++y) {
    // Rows may be padded, so they are stepped by the image's own line length, while the capture is
    // packed: at width 720, column 5 of row 2 is pixel 1445.
    const char* line = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      if (direct)
        std::memcpy(&pixel, line + 4 * x, 4);
      else
        pixel = static_cast<std::uint32_t>(XGetPixel(image, x, y));
      capture.pixels[static_cast<std::size_t>(y) * width + x] = pixel & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return capture;
}

void XClient::TypeKey(unsigned long window, const std::string& keysymName, int modifiers) {
  // Faked keys go to whichever window has the focus, as real ones do.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const std::pair<Modifier, KeySym> kModifierKeys[] = {
      {kShift, XK_Shift_L}, {kCtrl, XK_Control_L}, {kAlt, XK_Alt_L}};
  std::vector<KeyCode> held;
  for (const auto& [modifier, keysym] : kModifierKeys)
    if (modifiers & modifier) held.push_back(XKeysymToKeycode(display_, keysym));
  for (KeyCode key : held) XTestFakeKeyEvent(display_, key, True, CurrentTime);
  // Only the key itself is looked up, not the Shift its symbol may need: "question" has to come
  // with kShift.
  const KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(keysymName.c_str()));
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  XSync(display_, False);
}

void XClient::Resize(unsigned long window, int width, int height) {
  // To the corner: a window reaching past the screen's edge cannot be captured.
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

void XClient::AskToClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window, which decides
  // itself how to close.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace rooster::window_test
