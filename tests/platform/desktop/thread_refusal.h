// A process out of threads, for the threads the program starts itself: the
// test program's own pthread_create, standing in front of the C library's,
// refuses them while a ThreadRefusal lives. SDL's threads still start, so
// that it is the program's own thread that fails, after SDL has opened.
#pragma once

namespace rooster::platform {

class ThreadRefusal {
 public:
  ThreadRefusal();
  ~ThreadRefusal();
  ThreadRefusal(const ThreadRefusal&) = delete;
  ThreadRefusal& operator=(const ThreadRefusal&) = delete;
};

}  // namespace rooster::platform
