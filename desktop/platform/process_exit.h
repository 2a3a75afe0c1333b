#pragma once
// Ending the process. Worker threads may still be reading the process-wide records (the model
// record, the documents) when the program decides to end, so it ends without running the
// destructors of static objects: standard output and error are flushed, then the process exits.

#include <string_view>

namespace ob::desktop {

[[noreturn]] void exit_process(int code);

// A fault that stops the program: the message on standard error, then exit code 1.
[[noreturn]] void fatal_error(std::string_view message);

}  // namespace ob::desktop
