#pragma once
// The containers a recursive walk over values is currently inside of. A list, dict or set
// may hold itself (directly or through other containers); a walk that meets a container
// already on its path stops there instead of recursing forever.

#include <algorithm>
#include <vector>

#include "runtime/value.h"

namespace ob::rt {

class ContainerPath {
 public:
  // True when this container is already being walked further up.
  bool holds(const PyValue& container) const {
    return std::find(open_.begin(), open_.end(), container.payload()) != open_.end();
  }

  // Marks a container as being walked for the lifetime of the returned guard.
  class Guard {
   public:
    Guard(ContainerPath& path, const PyValue& container) : path_(path) {
      path_.open_.push_back(container.payload());
    }
    ~Guard() { path_.open_.pop_back(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    ContainerPath& path_;
  };

 private:
  std::vector<const Payload*> open_;
};

}  // namespace ob::rt
