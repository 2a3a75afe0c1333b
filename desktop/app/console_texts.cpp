/*
 * Builds the console lines as complete strings, each with its own line break, so a caller can
 * write them out unchanged.
 */
#include "app/console_texts.h"

#include "app/program_names.h"
#include "bridge/model_table.h"

namespace ob::desktop {

std::string version_line() {
  // Reads the first row unchecked, so the model table must not be empty.
  return display_name() + " " + kProgramVersion + " (model " + std::string(model_table()[0].id) + ")\n";
}

std::string usage_line() {
  return "usage: " + program_name() +
         " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | "
         "--version\n";
}

std::string window_failure_line(const std::string& error) {
  return "OMBRIX could not open its window: " + error + "\n";
}

}  // namespace ob::desktop
