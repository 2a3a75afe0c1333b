#pragma once
// Expansion of a sub() replacement template for one match.

#include <string>
#include <string_view>

#include "runtime/re_module.h"

namespace ob::rt::re {

// Appends the template expanded for the match (spans of the subject) to out: group references
// "\1", "\12", "\g<name>", "\g<2>", the escapes \\ \a \f \n \r \t \v; any other backslash pair
// is kept, except a backslash before another ASCII letter (re.error "bad escape \q").
Status expand_template(std::string_view templ, const PyPattern& pattern, std::string_view subject,
                       const Spans& spans, std::string& out);

}  // namespace ob::rt::re
