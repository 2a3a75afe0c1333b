#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Transfer functions.
std::span<const BodyEntry> transfer_functions_bodies() {
  return {};
}

}  // namespace ob::control
