#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Time response.
std::span<const BodyEntry> time_response_bodies() {
  return {};
}

}  // namespace ob::control
