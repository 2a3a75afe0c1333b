#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Frequency response.
std::span<const BodyEntry> frequency_response_bodies() {
  return {};
}

}  // namespace ob::control
