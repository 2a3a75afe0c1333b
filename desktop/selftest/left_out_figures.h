#pragma once
// The figures an answer's captions say were left out for time: the self-test names them, since a
// figure the engine left out is one it did not check.

#include <string>
#include <string_view>
#include <vector>

namespace ob::desktop {

// Every title of 'The figure "…" is left out' in the caption, and a sweep named as not tried when
// the caption says the time ran out before every input could be tried.
std::vector<std::string> figures_left_out_in(std::string_view caption);

}  // namespace ob::desktop
