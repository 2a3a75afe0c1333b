#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic Root locus.
std::span<const BodyEntry> root_locus_bodies() {
  return {};
}

}  // namespace ob::control
