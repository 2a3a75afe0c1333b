#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Estimation.
std::span<const BodyEntry> estimation_bodies() {
  return {};
}

}  // namespace ob::control
