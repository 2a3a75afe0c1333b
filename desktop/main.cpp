// The program's entry: the console face (version, usage, self-test) or the window.
// On this platform a program started from a console already writes to it, so there is no
// console to attach before printing.

#include <cstdio>
#include <string>
#include <vector>

#include "app/console_texts.h"
#include "app/window_start.h"
#include "platform/command_line.h"
#include "platform/process_exit.h"
#include "selftest/selftest.h"

namespace {

void print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ob::desktop;
  const CommandLine line = read_command_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case ConsoleAction::Version: print(stdout, version_line()); exit_process(0);
    case ConsoleAction::Help: print(stdout, usage_line()); exit_process(0);
    case ConsoleAction::SelfTest: exit_process(run_selftest());
    case ConsoleAction::None: break;
  }
  // Workers may still run when the window closes: the process ends without waiting for them.
  exit_process(run_window_face(line));
}
