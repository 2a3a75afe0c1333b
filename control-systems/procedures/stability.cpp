#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Stability.
std::span<const BodyEntry> stability_bodies() {
  return {};
}

}  // namespace ob::control
