#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Design.
std::span<const BodyEntry> design_bodies() {
  return {};
}

}  // namespace ob::control
