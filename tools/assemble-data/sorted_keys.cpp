#include "sorted_keys.h"

#include <algorithm>
#include <utility>

namespace ob::assemble {

json::Value with_sorted_keys(json::Value value) {
  if (value.is_array()) {
    for (json::Value& item : value.items()) item = with_sorted_keys(std::move(item));
  } else if (value.is_object()) {
    json::Object& members = value.members();
    for (json::Member& member : members) member.second = with_sorted_keys(std::move(member.second));
    // std::string compares bytes as unsigned char, so UTF-8 names sort by code point.
    std::ranges::stable_sort(members, {}, &json::Member::first);
  }
  return value;
}

}  // namespace ob::assemble
