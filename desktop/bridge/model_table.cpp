#include "bridge/model_table.h"

#include <memory>
#include <mutex>
#include <vector>

#include "embedded/model_document_json.h"
#include "framework/model_record.h"

namespace ob::desktop {
namespace {

constexpr ModelEntry kModelTable[] = {{kOwnModelId, control::model, model_document_json}};

// One per table entry, filled by the first thread that needs the entry's document.
struct DocumentCell {
  std::once_flag once;
  const ModelDocument* document = nullptr;
};

std::vector<DocumentCell>& document_cells() {
  // Never destroyed: readers on worker threads may outlive main's statics.
  static std::vector<DocumentCell>& cells = *new std::vector<DocumentCell>(std::size(kModelTable));
  return cells;
}

}  // namespace

std::span<const ModelEntry> model_table() {
  return kModelTable;
}

ModelDocument load_model(std::string_view text) {
  std::variant<ModelDocument, ReadFault> read = read_model_document(text);
  if (ModelDocument* document = std::get_if<ModelDocument>(&read)) return std::move(*document);
  return ModelDocument{};
}

const ModelDocument& model_document(std::size_t position) {
  DocumentCell& cell = document_cells()[position];
  std::call_once(cell.once, [&] {
    cell.document = new ModelDocument(load_model(kModelTable[position].document_text()));
  });
  return *cell.document;
}

const ModelDocument* document_of(std::string_view model_id) {
  return model_id == kOwnModelId ? &model_document(0) : nullptr;
}

}  // namespace ob::desktop
