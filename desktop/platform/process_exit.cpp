/*
 * Flushes every output stream before _Exit, which skips atexit handlers too.
 */
#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace ob::desktop {

void exit_process(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

void fatal_error(std::string_view message) {
  std::fflush(stdout);
  // The precision bounds the read, as a view need not end in a null.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  exit_process(1);
}

}  // namespace ob::desktop
