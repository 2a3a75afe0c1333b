/*
 * Yields no template, whatever pack or form it is given.
 */
#include "search/form_template.h"

namespace ob::search {

std::optional<FormTemplate> read_form_template(const core::Pack&, const json::Value&) {
  return std::nullopt;
}

}  // namespace ob::search
