#include "repeated_members.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <set>
#include <vector>

namespace ob::assemble {
namespace {

// Keeps the member names of every object still open; stops the parse at the first repeat.
class MemberNames : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberNames> {
 public:
  bool StartObject() {
    open_objects_.emplace_back();
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    open_objects_.pop_back();
    return true;
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    std::string name(text, length);
    if (open_objects_.back().insert(name).second) return true;
    repeated_ = std::move(name);
    return false;
  }

  const std::optional<std::string>& repeated() const { return repeated_; }

 private:
  std::vector<std::set<std::string>> open_objects_;
  std::optional<std::string> repeated_;
};

}  // namespace

std::optional<std::string> first_repeated_member(std::string_view json_text) {
  rapidjson::MemoryStream stream(json_text.data(), json_text.size());
  MemberNames names;
  rapidjson::Reader reader;
  // Numbers as text: their values do not matter here, and no number can be out of range.
  reader.Parse<rapidjson::kParseNumbersAsStringsFlag>(stream, names);
  return names.repeated();
}

}  // namespace ob::assemble
