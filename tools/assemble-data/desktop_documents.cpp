/*
 * Shapes the model that was read into two JSON documents for the desktop. Both walk the topics in
 * the model's order and take each topic's capabilities from the same title-sorted helper, so their
 * listings agree. The model document adds the authored entries, keyed by capability; the index
 * carries only key, title and kind. No authored data is checked here: the code relies on the
 * checks made when the capability files were read.
 */
#include "desktop_documents.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ob::assemble {
namespace {

// The order in which the model document writes a capability's members.
constexpr std::string_view kCapDataOrder[] = {"name",       "kind",    "purpose",  "eq",
                                              "conditions", "outputs", "question", "math",
                                              "cond_math",  "target",  "example"};

json::Value text(const std::string& value) {
  return json::Value::string(value);
}

json::Value cap_data(const json::Value& document) {
  json::Value record = json::Value::object();
  // Walks the fixed order, not the authored one, and skips absent members: an entry authored as
  // math, name, eq comes out as name, kind, eq, math.
  for (std::string_view name : kCapDataOrder) {
    if (name == "kind") {
      // Set here for each entry; a `kind` in the authored document is refused as an unknown member
      // when the file is read.
      record.set("kind", text("procedure"));
    } else if (const json::Value* member = document.find(name)) {
      record.set(std::string(name), *member);
    }
  }
  return record;
}

// `find("name")` is dereferenced unchecked because reading the file already required a non-empty
// string there. Without a document, a key such as `gain_margin` gives "gain margin".
std::string title_of(const Capability& capability) {
  if (capability.document.is_object()) return capability.document.find("name")->as_string();
  std::string title = capability.key;
  std::ranges::replace(title, '_', ' ');
  return title;
}

// A topic's capabilities in the order of their titles (byte order, so "-3 dB ..." comes before
// "Bandwidth ..." and "H-infinity ..." before "H2 ..."): the order in which the pages list them.
std::vector<const Capability*> capabilities_of(const AuthoredModel& model, const std::string& topic) {
  std::vector<const Capability*> found;
  for (const Capability& capability : model.capabilities) {
    if (capability.topic == topic) found.push_back(&capability);
  }
  // Stable, so equal titles keep the key order of `model.capabilities`. In byte order capitals
  // precede small letters, so a title made from a lower-case key lands after "Zeros". The pointers
  // refer into `model` and are valid only while it lives.
  std::ranges::stable_sort(found, {}, [](const Capability* capability) { return title_of(*capability); });
  return found;
}

}  // namespace

json::Value assemble_model_document(const AuthoredModel& model) {
  json::Value topics = json::Value::array();
  json::Value caps = json::Value::object();
  for (const std::string& topic : model.topics) {
    json::Value keys = json::Value::array();
    for (const Capability* capability : capabilities_of(model, topic)) {
      keys.push_back(text(capability->key));
      // The topic lists the key either way, so a reader of this document can meet a key that has
      // no entry in `caps`.
      if (capability->document.is_object()) caps.set(capability->key, cap_data(capability->document));
    }
    topics.push_back(json::Value::object({{"name", text(topic)}, {"caps", std::move(keys)}}));
  }
  const ModelHeader& header = model.header;
  // `explain` is always written as an empty object.
  return json::Value::object({{"id", text(header.id)},
                              {"dist", text(header.distribution)},
                              {"display", text(header.display)},
                              {"field", text(header.field)},
                              {"summary", text(header.summary)},
                              {"version", text(header.version)},
                              {"topics", std::move(topics)},
                              {"caps", std::move(caps)},
                              {"explain", json::Value::object()}});
}

json::Value assemble_model_index(const AuthoredModel& model) {
  json::Value topics = json::Value::array();
  for (const std::string& topic : model.topics) {
    json::Value triples = json::Value::array();
    for (const Capability* capability : capabilities_of(model, topic)) {
      // Positional: key, title, kind. The title is computed even without a document entry, so each
      // capability has one here.
      triples.push_back(
          json::Value::array({text(capability->key), text(title_of(*capability)), text("procedure")}));
    }
    topics.push_back(json::Value::object({{"name", text(topic)}, {"caps", std::move(triples)}}));
  }
  const ModelHeader& header = model.header;
  json::Value record = json::Value::object({{"id", text(header.id)},
                                            {"display", text(header.display)},
                                            {"field", text(header.field)},
                                            {"summary", text(header.summary)},
                                            {"version", text(header.version)},
                                            {"topics", std::move(topics)}});
  // The index is a list of models, here with a single record.
  return json::Value::array({std::move(record)});
}

}  // namespace ob::assemble
