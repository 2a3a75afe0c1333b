#pragma once

#include "json/json_value.h"

namespace ob::assemble {

// The value with the members of every object, at every depth, in ascending byte order of
// their names; arrays keep their order.
json::Value with_sorted_keys(json::Value value);

}  // namespace ob::assemble
