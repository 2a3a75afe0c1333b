#include "engine_pack.h"

#include <string>
#include <vector>

#include "capability_folders.h"
#include "data_file.h"
#include "sorted_keys.h"
#include "topics.h"

namespace ob::assemble {
namespace {

json::Value read_object_file(const std::filesystem::path& file) {
  json::Value value = read_data_file(file);
  require_object(file, value, "the file");
  return value;
}

}  // namespace

json::Value assemble_engine_pack(const std::filesystem::path& data_folder) {
  const std::filesystem::path model_file = data_folder / "model.json";
  const json::Value model = read_object_file(model_file);
  json::Value kinds = read_object_file(data_folder / "kinds.json");
  json::Value labels = read_object_file(data_folder / "labels.json");
  json::Value terms = read_data_file(data_folder / "terms.json");
  const std::vector<std::string> topics = read_topics(data_folder / "topics.json");

  json::Value procedures = json::Value::array();
  json::Value forms = json::Value::array();
  for (Capability& capability : read_capability_folders(data_folder / "capabilities", topics)) {
    procedures.push_back(std::move(capability.procedure));
    for (json::Value& form : capability.forms.items()) forms.push_back(std::move(form));
  }

  json::Value pack = json::Value::object();
  pack.set("distribution", require_member(model_file, model, "distribution", json::Type::String));
  pack.set("forms", std::move(forms));
  pack.set("kinds", std::move(kinds));
  pack.set("labels", std::move(labels));
  pack.set("model", require_member(model_file, model, "model", json::Type::String));
  pack.set("procedures", std::move(procedures));
  pack.set("relations", json::Value::array());
  pack.set("skipped", json::Value::array());
  pack.set("terms", std::move(terms));
  pack.set("version", require_member(model_file, model, "version", json::Type::String));
  return with_sorted_keys(std::move(pack));
}

}  // namespace ob::assemble
