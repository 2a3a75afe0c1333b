#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Discretization.
std::span<const BodyEntry> discretization_bodies() {
  return {};
}

}  // namespace ob::control
