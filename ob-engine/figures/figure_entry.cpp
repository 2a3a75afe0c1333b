#include "figures/figure_entry.h"

namespace ob::figures {

std::string figure_entry(ModelAccessor model, std::string_view request) {
  (void)model;
  (void)request;
  return "[]";
}

}  // namespace ob::figures
