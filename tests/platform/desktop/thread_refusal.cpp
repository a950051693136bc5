/*
 * Defines a pthread_create that passes calls on to the next definition in the process, but returns
 * EAGAIN while a ThreadRefusal lives, unless the thread's routine belongs to SDL.
 */
#include "thread_refusal.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace rooster::platform {
namespace {

std::atomic<bool> refusing{false};

// dladdr gives the file of the loaded object that contains the routine's address.
bool StartsInSdl(void* (*routine)(void*)) {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(routine), &info) != 0 && info.dli_fname &&
         std::strstr(info.dli_fname, "libSDL2") != nullptr;
}

}  // namespace

ThreadRefusal::ThreadRefusal() { refusing = true; }
ThreadRefusal::~ThreadRefusal() { refusing = false; }

}  // namespace rooster::platform

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine)(void*), void* argument) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  // RTLD_NEXT skips this definition, which would otherwise find and call itself.
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (rooster::platform::refusing && !rooster::platform::StartsInSdl(routine)) return EAGAIN;
  return real(thread, attributes, routine, argument);
}
