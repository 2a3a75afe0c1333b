// str.translate: each character looked up (by value_eq with its int code point) in a dict
// that maps it to a code point, a text, or None to drop it.

#include <algorithm>
#include <string>

#include "runtime/compare.h"
#include "runtime/str_methods.h"
#include "runtime/str_size_limit.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

// The mapping's value for a code point, or nullptr when the table has no equal key.
const PyValue* lookup(const std::vector<ValuePair>& table, char32_t c) {
  const PyValue key = PyValue::from_int(c);
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const ValuePair& pair) { return value_eq(pair.first, key); });
  return it == table.end() ? nullptr : &it->second;
}

bool is_valid_code_point(const PyValue& value) {
  if (!value.is(Kind::Int)) return false;  // a big int is always out of range
  const std::int64_t c = value.as_int();
  return c >= 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Appends the mapped text of one character; the growing result is held to the str bound.
Status append_mapped(std::string& out, std::string_view original, const PyValue* mapped) {
  std::string code_point;
  std::string_view piece = original;
  if (mapped && (mapped->is(Kind::Int) || mapped->is(Kind::BigInt))) {
    if (!is_valid_code_point(*mapped)) return PyError::value("chr() arg not in range");
    text::append_utf8(code_point, static_cast<char32_t>(mapped->as_int()));
    piece = code_point;
  } else if (mapped && mapped->is(Kind::Str)) {
    piece = mapped->as_str();
  } else if (mapped && mapped->is_none()) {
    piece = {};
  } else if (mapped) {
    return PyError::type("character mapping must return integer, None or str");
  }
  OB_CHECK(check_str_size(out.size(), 1, piece.size()));
  out += piece;
  return Ok{};
}

}  // namespace

PyResult translate_str(std::string_view text, const PyValue& table) {
  if (text.empty()) return make_str("");
  if (!table.is(Kind::Dict)) return unsupported_operand("translate");
  const std::vector<ValuePair>& pairs = table.as_dict();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = text::next_code_point(text, i);
    OB_CHECK(append_mapped(out, text.substr(at, i - at), lookup(pairs, c)));
  }
  return make_str(out);
}

}  // namespace ob::rt
