#include "symbolic/read_formula.h"

#include "runtime/text_forms.h"

namespace ob::sym {

// Formula texts are not read yet: every one is refused as unreadable.
rt::Expected<Expr, std::string> read_formula(std::string_view text) {
  return "cannot read the expression " + rt::str_repr(text);
}

}  // namespace ob::sym
