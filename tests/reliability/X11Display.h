#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/reliability/Child.h"

namespace reliability {

// An Xvfb server of this test's own on a free display, and the few things a window manager
// would do to a window, done through Xlib: resize, focus, the close button.
class X11Display {
 public:
  // The display number is picked from the pid, so parallel checkouts do not meet; a number
  // another server holds is passed over.
  bool Start(const std::filesystem::path& log) {
    XSetErrorHandler(&X11Display::Error);
    for (int attempt = 0; attempt < 20 && !display_; ++attempt) {
      number_ = 100 + (static_cast<int>(getpid()) + attempt * 37) % 900;
      if (const pid_t holder = LockHolder(); holder > 0 && kill(holder, 0) == 0) continue;
      server_ =
          std::make_unique<Child>(std::vector<std::string>{"Xvfb", name(), "-screen", "0",
                                                           "1024x1024x24", "-nolisten", "tcp"},
                                  log);
      for (int i = 0; i < 200 && !display_ && server_->running(); ++i) {
        display_ = XOpenDisplay(name().c_str());
        if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      // Another server that started at the same moment may have won the number.
      if (display_ && LockHolder() != server_->pid()) {
        XCloseDisplay(display_);
        display_ = nullptr;
      }
      if (!display_) server_.reset();
    }
    return display_ != nullptr;
  }
  ~X11Display() {
    if (other_) XDestroyWindow(display_, other_);
    if (display_) XCloseDisplay(display_);
    // Asked to stop, the server removes its lock and socket.
    if (server_) server_->Terminate();
  }

  std::string name() const { return ":" + std::to_string(number_); }

  // The top-level window of process `pid`, found by the _NET_WM_PID it sets; 0 when none.
  Window WindowOf(pid_t pid) {
    const Atom wmPid = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                             &items, &after, &data) == Success &&
          data && items == 1 && format == 32) {
        if (static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) found = children[i];
      }
      if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
  }

  void Resize(Window w, unsigned width, unsigned height) {
    XResizeWindow(display_, w, width, height);
    XSync(display_, False);
  }

  void Focus(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  // Another window, mapped, to take the focus away.
  Window Other() {
    if (other_) return other_;
    other_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 64, 64, 0, 0, 0);
    XMapWindow(display_, other_);
    XSync(display_, False);
    XWindowAttributes a{};
    for (int i = 0;
         i < 100 && XGetWindowAttributes(display_, other_, &a) && a.map_state != IsViewable; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return other_;
  }

  // Sends _NET_WM_PING, which SDL answers from its event pump, once a frame; true when the
  // answer came within `timeout`. Everything sent to the window before is handled by then.
  bool Ping(Window w, std::chrono::milliseconds timeout) {
    const Window root = DefaultRootWindow(display_);
    // SDL answers on the root window, to whoever listens there.
    XSelectInput(display_, root, SubstructureNotifyMask);
    const long token = ++pings_;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = token;
    e.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      while (XPending(display_)) {
        XEvent got{};
        XNextEvent(display_, &got);
        if (got.type == ClientMessage && got.xclient.data.l[0] == static_cast<long>(ping) &&
            got.xclient.data.l[1] == token)
          return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // What a window manager sends for the close button: WM_DELETE_WINDOW.
  void Close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XSync(display_, False);
  }

 private:
  // The pid in the display's lock file, 0 when there is none.
  pid_t LockHolder() const {
    std::ifstream lock("/tmp/.X" + std::to_string(number_) + "-lock");
    long pid = 0;
    lock >> pid;
    return static_cast<pid_t>(pid);
  }

  // A request on a window that has gone must not end the test process, as Xlib's default does.
  static int Error(Display*, XErrorEvent*) { return 0; }

  int number_ = 0;
  std::unique_ptr<Child> server_;
  Display* display_ = nullptr;
  Window other_ = 0;
  long pings_ = 0;
};

}  // namespace reliability
