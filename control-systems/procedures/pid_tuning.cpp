#include "procedures/topic_bodies.h"

namespace ob::control {

// The bodies of the topic PID tuning.
std::span<const BodyEntry> pid_tuning_bodies() {
  return {};
}

}  // namespace ob::control
