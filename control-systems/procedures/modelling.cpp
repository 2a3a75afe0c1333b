#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Modelling.
std::span<const BodyEntry> modelling_bodies() {
  return {};
}

}  // namespace ob::control
