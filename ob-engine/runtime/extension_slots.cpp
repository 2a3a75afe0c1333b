#include "runtime/extension_slots.h"

#include <array>
#include <atomic>

namespace ob::rt {
namespace {

// Written once per kind by whichever thread makes the kind's first value, read by all.
std::array<std::atomic<const ExtensionSlots*>, kKindCount> installed_slots{};

}  // namespace

void install_extension_slots(Kind kind, const ExtensionSlots& slots) {
  const ExtensionSlots* expected = nullptr;
  installed_slots[static_cast<std::size_t>(kind)].compare_exchange_strong(expected, &slots);
}

const ExtensionSlots* extension_slots(Kind kind) {
  return installed_slots[static_cast<std::size_t>(kind)].load(std::memory_order_acquire);
}

}  // namespace ob::rt
