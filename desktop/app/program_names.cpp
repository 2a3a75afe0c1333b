/*
 * Builds the program's names; the display name falls back to the bare word when the index has no
 * record for kOwnModelId.
 */
#include "app/program_names.h"

#include "bridge/model_table.h"

namespace ob::desktop {

std::string display_name_in(const std::vector<IndexModel>& index) {
  const IndexModel* own = find_index_model(index, kOwnModelId);
  return own != nullptr ? "OMBRIX " + own->display : "OMBRIX";
}

std::string display_name() {
  return display_name_in(model_index());
}

std::string program_name() {
  return "ombrix-" + std::string("control-systems");
}

}  // namespace ob::desktop
