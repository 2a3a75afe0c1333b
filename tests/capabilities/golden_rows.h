#pragma once
// The rows of a tab-separated golden file that an oracle script wrote: every line but the blank
// ones and the "#" comments, split at its tabs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ob::capability_tests {

// The rows of tests/golden/<file> with exactly `fields` fields; any other row is a test failure.
std::vector<std::vector<std::string>> golden_rows(std::string_view file, std::size_t fields);

}  // namespace ob::capability_tests
