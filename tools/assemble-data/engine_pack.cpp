/*
 * Merges the capability records with three shared files into the single pack document. Procedures
 * and forms are copied out of the model in its key order, while kinds, labels and terms are read
 * from disk on each call, so a fault in them surfaces here as a `DataError`.
 */
#include "engine_pack.h"

#include "data_file.h"
#include "sorted_keys.h"

namespace ob::assemble {
namespace {

json::Value read_object_file(const std::filesystem::path& file) {
  json::Value value = read_data_file(file);
  require_object(file, value, "the file");
  return value;
}

}  // namespace

json::Value assemble_engine_pack(const std::filesystem::path& data_folder, const AuthoredModel& model) {
  json::Value kinds = read_object_file(data_folder / "kinds.json");
  json::Value labels = read_object_file(data_folder / "labels.json");
  // Unlike the two files above, the top level here need not be an object.
  json::Value terms = read_data_file(data_folder / "terms.json");

  json::Value procedures = json::Value::array();
  json::Value forms = json::Value::array();
  for (const Capability& capability : model.capabilities) {
    procedures.push_back(capability.procedure);
    // Flattened: capabilities with two, zero and one forms give one array of three.
    for (const json::Value& form : capability.forms.items()) forms.push_back(form);
  }

  json::Value pack = json::Value::object();
  pack.set("distribution", json::Value::string(model.header.distribution));
  pack.set("forms", std::move(forms));
  pack.set("kinds", std::move(kinds));
  pack.set("labels", std::move(labels));
  pack.set("model", json::Value::string(model.header.id));
  pack.set("procedures", std::move(procedures));
  pack.set("relations", json::Value::array());
  pack.set("skipped", json::Value::array());
  pack.set("terms", std::move(terms));
  pack.set("version", json::Value::string(model.header.version));
  // The members set above are already in alphabetical order; the sort matters for the objects
  // nested in the authored records.
  return with_sorted_keys(std::move(pack));
}

}  // namespace ob::assemble
