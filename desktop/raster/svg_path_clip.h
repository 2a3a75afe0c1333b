#pragma once
// Path data of a figure made safe to render: an absolute path of straight lines (M and L only)
// with far-off points is clipped to the frame widened by 4000 units on every side; any other
// path only has its runaway numbers limited.

#include <string>
#include <string_view>

namespace ob::desktop {

// The rewritten value of a d attribute. "M 96,100 L 200,1000000" gives "M96,100 L96.44,4340";
// a clippable path wholly outside the box gives "M0,0".
std::string rewrite_path_data(std::string_view d);

}  // namespace ob::desktop
