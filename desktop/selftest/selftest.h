#pragma once
// --selftest: every worked example of the built-in model through the compute bridge on worker
// threads, the worked-example questions and formula trees checked, the report on standard
// output. Returns the exit code: 0 for PASS, 1 for FAIL.

namespace ob::desktop {

int run_selftest();

}  // namespace ob::desktop
