/*
 * Reads the bundled index through shape tables, keeps the records whose id is kOwnModelId and
 * holds them in one vector for the whole process. A read fault travels as a return value from
 * read_model_index up to own_index_or_stop, which ends the process with it. Lookup is separate and
 * works on whichever vector the caller passes.
 */
#include "bridge/model_index.h"

#include "bridge/model_table.h"
#include "bridge/record_reader.h"
#include "embedded/model_index_json.h"
#include "platform/process_exit.h"

namespace ob::desktop {
namespace {

using Reader = RecordReader;
using Source = SourceValue;

IndexCapability read_triple(Reader& reader, const Source& value) {
  // Position decides the meaning: key, then title, then kind. Anything but three strings yields an
  // empty vector and leaves a fault in the reader.
  std::vector<std::string> texts = reader.strings(value, 3);
  if (texts.size() != 3) return {};
  return {texts[0], texts[1], texts[2]};
}

const RecordShape<IndexTopic> kIndexTopicShape{
    "IndexTopic",
    {
        {"name", true, [](Reader& r, const Source& v, IndexTopic& t) { t.name = r.text(v); }},
        {"caps", true,
         [](Reader& r, const Source& v, IndexTopic& t) { t.caps = r.list<IndexCapability>(v, read_triple); }},
    }};

const RecordShape<IndexModel> kIndexModelShape{
    "IndexModel",
    {
        {"id", true, [](Reader& r, const Source& v, IndexModel& m) { m.id = r.text(v); }},
        {"display", true, [](Reader& r, const Source& v, IndexModel& m) { m.display = r.text(v); }},
        {"field", true, [](Reader& r, const Source& v, IndexModel& m) { m.field = r.text(v); }},
        {"summary", true, [](Reader& r, const Source& v, IndexModel& m) { m.summary = r.text(v); }},
        {"version", true, [](Reader& r, const Source& v, IndexModel& m) { m.version = r.text(v); }},
        {"topics", true,
         [](Reader& r, const Source& v, IndexModel& m) {
           m.topics = r.list<IndexTopic>(v, records_of(kIndexTopicShape));
         }},
    }};

}  // namespace

std::variant<std::vector<IndexModel>, ReadFault> read_model_index(std::string_view text) {
  std::variant<SourceValue, ReadFault> source = read_source(text);
  if (const ReadFault* fault = std::get_if<ReadFault>(&source)) return *fault;
  RecordReader reader(text);
  std::vector<IndexModel> models =
      reader.list<IndexModel>(std::get<SourceValue>(source), records_of(kIndexModelShape));
  if (reader.failed()) return *reader.fault();
  return models;
}

std::vector<IndexModel> own_index_or_stop(std::string_view text) {
  std::variant<std::vector<IndexModel>, ReadFault> read = read_model_index(text);
  if (const ReadFault* fault = std::get_if<ReadFault>(&read)) {
    // This call must not return, because the std::get below would throw on a variant that holds a
    // fault.
    fatal_error("the bundled index is valid: " + describe(*fault));
  }
  // Duplicates of the own id are all kept, and an index without it gives an empty vector, not a
  // stop, so callers must allow for no record.
  std::vector<IndexModel> own;
  for (IndexModel& model : std::get<std::vector<IndexModel>>(read)) {
    if (model.id == kOwnModelId) own.push_back(std::move(model));
  }
  return own;
}

// Initialisation of a local static is thread-safe: threads arriving during the first read wait for
// it, then share the same vector.
const std::vector<IndexModel>& model_index() {
  // Built once, never destroyed: readers on worker threads may outlive main's statics.
  static const std::vector<IndexModel>& index =
      *new std::vector<IndexModel>(own_index_or_stop(model_index_json()));
  return index;
}

// The pointer leads into the caller's vector and dies with it or when its elements move.
const IndexModel* find_index_model(const std::vector<IndexModel>& index, std::string_view id) {
  for (const IndexModel& model : index) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

}  // namespace ob::desktop
