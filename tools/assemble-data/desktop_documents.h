#pragma once
// The desktop's two documents: the model document (per capability its title, formulas, output
// meanings and worked example) and the model index (the model's topics with their capability
// keys, titles and kinds). Both list the topics in display order and, within a topic, the
// capabilities by title.

#include "authored_model.h"
#include "json/json_value.h"

namespace ob::assemble {

// {id, dist, display, field, summary, version, topics, caps, explain}; `caps` holds the
// capabilities whose file has a document entry, each with its kind "procedure".
json::Value assemble_model_document(const AuthoredModel& model);

// An array of one model record {id, display, field, summary, version, topics}, each topic
// {name, caps: [[key, title, kind]]}. A capability without a document entry yet is titled by
// its key with blanks for underscores, as a page without a document entry is.
json::Value assemble_model_index(const AuthoredModel& model);

}  // namespace ob::assemble
