#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Identification.
std::span<const BodyEntry> identification_bodies() {
  return {};
}

}  // namespace ob::control
