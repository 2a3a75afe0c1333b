#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Compensators.
std::span<const BodyEntry> compensators_bodies() {
  return {};
}

}  // namespace ob::control
