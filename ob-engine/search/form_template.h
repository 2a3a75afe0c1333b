#pragma once
// A documented question form prepared for matching questions against it. The question reader
// fills this in; until it exists no form yields a template.

#include <optional>

#include "core/pack.h"
#include "json/json_value.h"

namespace ob::search {

struct FormTemplate {};

// The template of one documented form of the pack, or nothing when the form yields none.
std::optional<FormTemplate> read_form_template(const core::Pack& pack, const json::Value& form);

}  // namespace ob::search
