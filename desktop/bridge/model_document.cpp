/*
 * Turns document text into a ModelDocument in two passes: read_source parses it into a SourceValue
 * tree, then a RecordReader walks that tree under the shape tables, whose rows pair a member name
 * with the setter that stores it. Shapes nest, the document's handing each capability and
 * explanation to its own. Setters report nothing themselves; the reader keeps the first fault and
 * read_model_document tests for it once, at the end.
 */
#include "bridge/model_document.h"

#include "bridge/record_reader.h"

namespace ob::desktop {
namespace {

using Reader = RecordReader;
using Source = SourceValue;

// A run is exactly [text, style].
EqRun read_eq_run(Reader& reader, const Source& value) {
  // A passed check guarantees an array of exactly two items, so the indexing below stays in range;
  // otherwise the fault is already in the reader and the empty run is only a placeholder.
  if (!reader.tuple(value, 2)) return {};
  return {reader.text(value.items[0]), reader.style(value.items[1])};
}

ExampleValue read_example_value(Reader& reader, const Source& value) {
  // The result holds two texts or none, so one size test covers a wrong kind, a wrong length and
  // an item that is not a string. ["5"] faults with "invalid length 1, expected a tuple of size
  // 2".
  std::vector<std::string> pair = reader.strings(value, 2);
  if (pair.size() != 2) return {};
  return {pair[0], pair[1]};
}

const RecordShape<Output> kOutputShape{
    "Output",
    {
        {"symbol", false, [](Reader& r, const Source& v, Output& o) { o.symbol = r.text(v); }},
        {"meaning", false, [](Reader& r, const Source& v, Output& o) { o.meaning = r.text(v); }},
        {"unit", false, [](Reader& r, const Source& v, Output& o) { o.unit = r.text(v); }},
    }};

const RecordShape<CapData> kCapDataShape{
    "CapData",
    {
        {"name", true, [](Reader& r, const Source& v, CapData& c) { c.name = r.text(v); }},
        {"kind", false, [](Reader& r, const Source& v, CapData& c) { c.kind = r.text(v); }},
        {"purpose", false, [](Reader& r, const Source& v, CapData& c) { c.purpose = r.text(v); }},
        {"eq", false, [](Reader& r, const Source& v, CapData& c) { c.eq = r.list<EqRun>(v, read_eq_run); }},
        {"math", false, [](Reader& r, const Source& v, CapData& c) { c.math = r.any_or_null(v); }},
        {"conditions", false,
         [](Reader& r, const Source& v, CapData& c) {
           c.conditions =
               r.list<std::string>(v, [](Reader& r2, const Source& item) { return r2.text(item); });
         }},
        {"cond_math", false,
         [](Reader& r, const Source& v, CapData& c) {
           // A null item is stored as an empty optional, not skipped, which keeps positions
           // aligned: in [null, tree] the tree stays at index 1 and belongs to conditions[1].
           c.cond_math = r.list<std::optional<json::Value>>(
               v, [](Reader& r2, const Source& item) { return r2.any_or_null(item); });
         }},
        {"outputs", false,
         [](Reader& r, const Source& v, CapData& c) {
           c.outputs = r.list<Output>(v, records_of(kOutputShape));
         }},
        {"question", false, [](Reader& r, const Source& v, CapData& c) { c.question = r.text(v); }},
        {"target", false, [](Reader& r, const Source& v, CapData& c) { c.target = r.text_or_null(v); }},
        {"example", false,
         [](Reader& r, const Source& v, CapData& c) {
           c.example = r.map<ExampleValue>(v, read_example_value);
         }},
    }};

// The field takes a trailing underscore because `short` is a reserved word in C++; the JSON name
// has none.
const RecordShape<Explain> kExplainShape{
    "Explain",
    {
        {"standard", false, [](Reader& r, const Source& v, Explain& e) { e.standard = r.text_or_null(v); }},
        {"short", false, [](Reader& r, const Source& v, Explain& e) { e.short_ = r.text_or_null(v); }},
    }};

const RecordShape<ModelDocument> kModelDocumentShape{
    "ModelDocument",
    {
        {"id", true, [](Reader& r, const Source& v, ModelDocument& d) { d.id = r.text(v); }},
        {"dist", false, [](Reader& r, const Source& v, ModelDocument& d) { d.dist = r.text(v); }},
        {"display", true, [](Reader& r, const Source& v, ModelDocument& d) { d.display = r.text(v); }},
        {"version", false, [](Reader& r, const Source& v, ModelDocument& d) { d.version = r.text(v); }},
        {"caps", true,
         [](Reader& r, const Source& v, ModelDocument& d) {
           d.caps = r.map<CapData>(v, records_of(kCapDataShape));
         }},
        {"explain", false,
         [](Reader& r, const Source& v, ModelDocument& d) {
           d.explain = r.map<Explain>(v, records_of(kExplainShape));
         }},
    }};

}  // namespace

const CapData* ModelDocument::find_cap(std::string_view key) const {
  // The map's default hash accepts only std::string, hence the copy of the key. The returned
  // pointer leads into the map and is good only while this document lives and keeps the entry.
  auto found = caps.find(std::string(key));
  return found == caps.end() ? nullptr : &found->second;
}

const Explain* ModelDocument::find_explain(std::string_view key) const {
  auto found = explain.find(std::string(key));
  return found == explain.end() ? nullptr : &found->second;
}

std::variant<ModelDocument, ReadFault> read_model_document(std::string_view text) {
  std::variant<SourceValue, ReadFault> source = read_source(text);
  if (const ReadFault* fault = std::get_if<ReadFault>(&source)) return *fault;
  // The reader needs the very text that was parsed, since the offsets in the tree are turned into
  // fault positions against it.
  RecordReader reader(text);
  ModelDocument document =
      reader.record(std::get<SourceValue>(source), kModelDocumentShape, /*array_form=*/false);
  // Must come before the return: after a fault the record is partly filled with empty values that
  // look like real ones.
  if (reader.failed()) return *reader.fault();
  return document;
}

}  // namespace ob::desktop
