#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic State space.
std::span<const BodyEntry> state_space_bodies() {
  return {};
}

}  // namespace ob::control
