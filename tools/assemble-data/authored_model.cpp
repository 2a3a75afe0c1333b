/*
 * Builds an AuthoredModel from one data folder, taking the header from model.json, the topics from
 * topics.json and the capabilities from a subfolder.
 */
#include "authored_model.h"

#include "capability_folders.h"
#include "data_file.h"
#include "topics.h"

namespace ob::assemble {
namespace {

ModelHeader read_model_header(const std::filesystem::path& file) {
  const json::Value model = read_data_file(file);
  require_object(file, model, "the file");
  auto text = [&](std::string_view name) {
    return require_member(file, model, name, json::Type::String).as_string();
  };
  // Values are matched to fields by position, and all are read as strings, so a swapped pair would
  // still compile.
  return ModelHeader{text("model"),   text("distribution"), text("version"),
                     text("display"), text("field"),        text("summary")};
}

}  // namespace

AuthoredModel read_authored_model(const std::filesystem::path& data_folder) {
  AuthoredModel model;
  model.header = read_model_header(data_folder / "model.json");
  model.topics = read_topics(data_folder / "topics.json");
  // Needs the topics, so they must be read first.
  model.capabilities = read_capability_folders(data_folder / "capabilities", model.topics);
  return model;
}

}  // namespace ob::assemble
