// The names the program presents itself under, and its console texts.

#include "app/program_names.h"

#include <gtest/gtest.h>

#include "app/console_texts.h"

namespace program_names_test {

using namespace ob::desktop;

// The display name is put together from the fixed word and the display text of the record whose id
// is control_systems. Without such a record, in an empty index or one holding other ids, the fixed
// word stands alone.
TEST(ProgramNames, DisplayNameComesFromTheOwnIndexRecord) {
  EXPECT_EQ(display_name(), "OMBRIX Control Systems");
  EXPECT_EQ(display_name_in({}), "OMBRIX");
  EXPECT_EQ(display_name_in({IndexModel{"other", "Other", "", "", "", {}}}), "OMBRIX");
  EXPECT_EQ(display_name_in({IndexModel{"control_systems", "Renamed", "", "", "", {}}}), "OMBRIX Renamed");
  EXPECT_EQ(program_name(), "ombrix-control-systems");
}

// Each text ends in its own line break, so whoever prints it adds none.
TEST(ConsoleTexts, AreTheProgramsOwn) {
  EXPECT_EQ(version_line(), "OMBRIX Control Systems 1.2.0 (model control_systems)\n");
  EXPECT_EQ(usage_line(),
            "usage: ombrix-control-systems [--open <model>/<capability>] [--theme dark|light] [--ask "
            "\"question\"] | "
            "--selftest | --version\n");
  EXPECT_EQ(window_failure_line("no display"), "OMBRIX could not open its window: no display\n");
}

}  // namespace program_names_test
