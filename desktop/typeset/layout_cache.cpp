/*
 * Serves a key's stored lines while width and colour both match, and otherwise overwrites that
 * entry.
 */
#include "typeset/layout_cache.h"

namespace ob::typeset {

const std::vector<MathBox>& LayoutCache::lines(const void* key, float width, Colour colour,
                                               const std::function<std::vector<MathBox>()>& lay_out) {
  auto found = entries_.find(key);
  if (found != entries_.end() && found->second.width == width && found->second.colour == colour) {
    return found->second.lines;
  }
  // Clearing drops every entry, so a reference returned earlier must not be kept across later
  // calls.
  if (found == entries_.end() && entries_.size() >= kMaxEntries) entries_.clear();
  Entry& entry = entries_[key];
  entry = Entry{width, colour, lay_out()};
  return entry.lines;
}

}  // namespace ob::typeset
