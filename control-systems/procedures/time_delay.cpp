#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Time delay.
std::span<const BodyEntry> time_delay_bodies() {
  return {};
}

}  // namespace ob::control
