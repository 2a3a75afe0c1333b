#pragma once
// --selftest: every worked example of the built-in model through the compute bridge on worker
// threads, the worked-example questions and formula trees checked, the report on standard
// output. Returns the exit code: 0 for PASS, 1 for FAIL.

#include "selftest/selftest_run.h"

namespace ob::desktop {

// The run over the built-in model table, index and documents, with the processor count's threads
// and the verbose flag from OMBRIX_SELFTEST_VERBOSE.
SelftestSetup builtin_selftest_setup();

int run_selftest();

}  // namespace ob::desktop
