#include "capability_file.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "data_error.h"
#include "data_file.h"
#include "topics.h"

namespace ob::assemble {
namespace {

constexpr std::string_view kFileMembers[] = {"procedure", "defaults", "forms", "document", "reconstructed"};
// The members whose texts the "reconstructed" list may name: it marks the texts written from the
// pattern of the other capabilities where no text is given, and goes into no document.
constexpr std::string_view kContentMembers[] = {"procedure", "defaults", "forms", "document"};

// The members a model-document entry may be authored with; its `kind` is the assembler's.
constexpr std::string_view kDocumentMembers[] = {"name",     "purpose", "eq",        "conditions", "outputs",
                                                 "question", "math",    "cond_math", "target",     "example"};

void check_file_members(const std::filesystem::path& file, const json::Value& value) {
  require_object(file, value, "a capability file");
  for (const auto& [name, member] : value.members()) {
    if (std::ranges::find(kFileMembers, name) == std::end(kFileMembers)) {
      fail(file, "unknown member `" + name + "`");
    }
  }
}

// The pack's topic text must lie in the topic whose folder holds the file, so the pack and the
// model index agree.
void check_topic_text(const std::filesystem::path& file, const json::Value& procedure,
                      const std::string& topic) {
  const json::Value* text = procedure.find("topic");
  if (text == nullptr) return;
  if (!text->is_string()) fail(file, "member `topic` must be a string");
  if (!topic_text_lies_in(text->as_string(), topic)) {
    fail(file, "topic `" + text->as_string() + "` does not belong to the folder of topic `" + topic + "`");
  }
}

// The symbols of a list of input or output records: each a non-empty string, none twice.
void check_symbols(const std::filesystem::path& file, const json::Value& records, std::string_view list) {
  std::set<std::string> symbols;
  for (const json::Value& record : records.items()) {
    require_object(file, record, "every entry of `" + std::string(list) + "`");
    const std::string& symbol = require_member(file, record, "symbol", json::Type::String).as_string();
    if (symbol.empty()) fail(file, "an entry of `" + std::string(list) + "` has an empty symbol");
    if (!symbols.insert(symbol).second) {
      fail(file, "symbol `" + symbol + "` appears twice in `" + std::string(list) + "`");
    }
  }
}

bool is_optional(const json::Value& input) {
  const json::Value* required = input.find("required");
  return required != nullptr && required->is_bool() && !required->as_bool();
}

// A default the dispatcher passes as written: null, a string or a finite float. An integer is
// refused, so a default meant as the float 0.0 is never the int 0.
void check_default_type(const std::filesystem::path& file, const std::string& symbol,
                        const json::Value& value) {
  if (value.is_null() || value.is_string()) return;
  if (!value.is_number() || value.number_text().find_first_of(".eE") == std::string::npos) {
    fail(file, "default for `" + symbol +
                   "` must be null, a string or a float written with a point or an exponent");
  }
  if (!std::isfinite(*value.to_double()))
    fail(file, "default for `" + symbol + "` is beyond the range of a float");
}

// The record's inputs with their defaults: every optional input has exactly one default, and
// nothing else has one.
std::vector<AuthoredInput> read_inputs(const std::filesystem::path& file, const json::Value& procedure,
                                       const json::Value* defaults) {
  std::vector<AuthoredInput> inputs;
  std::set<std::string> optional;
  for (const json::Value& input : procedure.find("inputs")->items()) {
    inputs.push_back(AuthoredInput{input.find("symbol")->as_string(), std::nullopt});
    if (is_optional(input)) optional.insert(inputs.back().symbol);
  }
  if (defaults != nullptr) {
    require_object(file, *defaults, "member `defaults`");
    for (const auto& [symbol, value] : defaults->members()) {
      if (!optional.contains(symbol)) fail(file, "default for `" + symbol + "`, which is no optional input");
    }
  }
  for (AuthoredInput& input : inputs) {
    if (!optional.contains(input.symbol)) continue;
    const json::Value* value = defaults != nullptr ? defaults->find(input.symbol) : nullptr;
    if (value == nullptr) fail(file, "optional input `" + input.symbol + "` has no default");
    check_default_type(file, input.symbol, *value);
    input.when_absent = *value;
  }
  return inputs;
}

// The model-document entry: known members only, a title, and an example that gives declared
// inputs only. The desktop's reader checks every member's type when the document is read.
void check_document(const std::filesystem::path& file, const json::Value& document,
                    const json::Value& procedure) {
  require_object(file, document, "member `document`");
  for (const auto& [name, member] : document.members()) {
    if (std::ranges::find(kDocumentMembers, name) == std::end(kDocumentMembers)) {
      fail(file, "unknown member `" + name + "` in `document`");
    }
  }
  if (require_member(file, document, "name", json::Type::String).as_string().empty()) {
    fail(file, "the document's `name` is empty");
  }
  const json::Value* example = document.find("example");
  if (example == nullptr) return;
  require_object(file, *example, "the document's `example`");
  std::set<std::string> inputs;
  for (const json::Value& input : procedure.find("inputs")->items())
    inputs.insert(input.find("symbol")->as_string());
  for (const auto& [symbol, pair] : example->members()) {
    if (!inputs.contains(symbol)) fail(file, "the example gives `" + symbol + "`, which is no input");
  }
}

// "reconstructed": member paths such as "procedure.templates" or "forms", each inside a member
// that the file may hold.
void check_reconstructed(const std::filesystem::path& file, const json::Value& value) {
  const json::Value* list = value.find("reconstructed");
  if (list == nullptr) return;
  if (!list->is_array()) fail(file, "member `reconstructed` must be an array of member paths");
  for (const json::Value& path : list->items()) {
    if (!path.is_string()) fail(file, "member `reconstructed` must be an array of member paths");
    const std::string& text = path.as_string();
    const std::string_view head = std::string_view(text).substr(0, text.find('.'));
    if (std::ranges::find(kContentMembers, head) == std::end(kContentMembers)) {
      fail(file, "`reconstructed` names `" + text + "`, which is in no member of the file");
    }
  }
}

}  // namespace

Capability read_capability_file(const std::filesystem::path& file, const std::string& topic) {
  json::Value value = read_data_file(file);
  check_file_members(file, value);

  const json::Value& procedure = require_member(file, value, "procedure", json::Type::Object);
  const std::string& key = require_member(file, procedure, "key", json::Type::String).as_string();
  if (key != file.stem().string()) fail(file, "key `" + key + "` does not match the file name");
  check_topic_text(file, procedure, topic);
  check_symbols(file, require_member(file, procedure, "inputs", json::Type::Array), "inputs");
  check_symbols(file, require_member(file, procedure, "outputs", json::Type::Array), "outputs");
  std::vector<AuthoredInput> inputs = read_inputs(file, procedure, value.find("defaults"));
  check_reconstructed(file, value);

  json::Value forms = json::Value::array();
  if (value.find("forms") != nullptr) forms = require_member(file, value, "forms", json::Type::Array);
  json::Value document;
  if (const json::Value* entry = value.find("document")) {
    check_document(file, *entry, procedure);
    document = *entry;
  }
  return Capability{file, key, topic, procedure, std::move(inputs), std::move(forms), std::move(document)};
}

}  // namespace ob::assemble
