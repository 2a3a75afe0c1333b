#include "runtime/convert.h"

#include "runtime/utf8.h"

namespace ob::rt {

Result<ValueList> value_to_list(const PyValue& value) {
  switch (value.kind()) {
    case Kind::Str: {
      ValueList chars;
      for_each_code_point_text(value.as_str(), [&](std::string_view ch) { chars.push_back(make_str(ch)); });
      return chars;
    }
    case Kind::List: return ValueList(value.as_list());
    case Kind::Tuple: return ValueList(value.as_tuple());
    case Kind::Set: return ValueList(value.as_set());
    case Kind::Dict: {
      ValueList keys;
      keys.reserve(value.as_dict().size());
      for (const auto& pair : value.as_dict()) keys.push_back(pair.first);
      return keys;
    }
    default: return PyError::type("object is not iterable");
  }
}

}  // namespace ob::rt
