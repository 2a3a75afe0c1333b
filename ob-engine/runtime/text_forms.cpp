#include "runtime/text_forms.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/container_path.h"
#include "runtime/extension_slots.h"
#include "runtime/mpf.h"
#include "runtime/re_module.h"

namespace ob::rt {
namespace {

// Python's limit check: below this many bits an integer always has at most 4300 digits,
// above the next bound always more; in between the digits are counted.
constexpr std::size_t kAlwaysWithinLimitBits = 14284;
constexpr std::size_t kAlwaysBeyondLimitBits = 14288;

PyError digit_limit_error() {
  return PyError::value(
      "Exceeds the limit (4300 digits) for integer string conversion; use "
      "sys.set_int_max_str_digits() to increase the limit");
}

std::size_t magnitude_bit_length(const BigInt& value) {
  return mpz_sizeinbase(value.get_mpz_t(), 2);
}

// A part of a complex number: the float text without a trailing ".0" (so 2.0 gives 2).
std::string complex_part_text(double x) {
  std::string text = float_repr(x);
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

std::string complex_repr(double re, double im) {
  std::string imag = complex_part_text(im);
  const bool real_is_plus_zero = re == 0.0 && !std::signbit(re);
  if (real_is_plus_zero) return imag + "j";
  if (imag.front() != '-') imag.insert(0, "+");
  return "(" + complex_part_text(re) + imag + "j)";
}

// Python's str.isprintable for one character: every character is printable except the
// categories Cc, Cf, Cs, Co, Cn, Zl, Zp and the space separators other than the ASCII space.
bool is_printable(UChar32 c) {
  if (c == ' ') return true;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR: return false;
    default: return true;
  }
}

// \xhh, \uhhhh or \Uhhhhhhhh: the shortest of Python's escapes that holds the code point.
std::string hex_escape(UChar32 c) {
  char buffer[16];
  if (c <= 0xFF) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c));
  } else if (c <= 0xFFFF) {
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
  } else {
    std::snprintf(buffer, sizeof buffer, "\\U%08x", static_cast<unsigned>(c));
  }
  return buffer;
}

char choose_quote(std::string_view utf8) {
  const bool has_single = utf8.find('\'') != std::string_view::npos;
  const bool has_double = utf8.find('"') != std::string_view::npos;
  return has_single && !has_double ? '"' : '\'';
}

// Writes value reprs into one text. A container met again inside itself is written as
// Python writes it: [...], (...), {...} or set(...).
class ReprWriter {
 public:
  std::string text;

  void write(const PyValue& value) {
    switch (value.kind()) {
      case Kind::None: text += "None"; break;
      case Kind::Bool: text += value.as_bool() ? "True" : "False"; break;
      case Kind::Int: text += std::to_string(value.as_int()); break;
      case Kind::BigInt: write_bigint(value.as_bigint()); break;
      case Kind::Float: text += float_repr(value.as_float()); break;
      case Kind::Complex: text += complex_repr(value.real(), value.imag()); break;
      case Kind::Fraction: write_fraction(value.as_fraction()); break;
      case Kind::Str: text += str_repr(value.as_str()); break;
      case Kind::List: write_container(value, "[...]"); break;
      case Kind::Tuple: write_container(value, "(...)"); break;
      case Kind::Dict: write_container(value, "{...}"); break;
      case Kind::Set: write_container(value, "set(...)"); break;
      case Kind::Function: text += "<function>"; break;
      case Kind::Pattern: text += pattern_repr(value.payload_as<PyPattern>()); break;
      case Kind::Match: text += match_repr(value.payload_as<PyMatch>()); break;
      case Kind::Mpf: text += "mpf('" + float_repr(mpf_to_float(value_as_mpf(value))) + "')"; break;
      case Kind::Expr:
      case Kind::Poly: append(extension_slots(value.kind())->repr(value)); break;
    }
  }

 private:
  // A whole repr is taken over rather than copied: an expansion's may be tens of megabytes.
  void append(std::string part) {
    if (text.empty()) {
      text = std::move(part);
    } else {
      text += part;
    }
  }

  void write_bigint(const BigInt& value) {
    auto digits = int_to_decimal(value);
    text += digits ? digits.value() : "<int of " + std::to_string(magnitude_bit_length(value)) + " bits>";
  }

  void write_fraction(const Rational& value) {
    text += "Fraction(" + value.get_num().get_str() + ", " + value.get_den().get_str() + ")";
  }

  void write_container(const PyValue& value, const char* reentered) {
    if (path_.holds(value)) {
      text += reentered;
      return;
    }
    ContainerPath::Guard guard(path_, value);
    switch (value.kind()) {
      case Kind::List: write_items(value.as_list(), "[", "]"); break;
      case Kind::Tuple: write_tuple(value.as_tuple()); break;
      case Kind::Dict: write_pairs(value.as_dict()); break;
      default: write_set(value.as_set()); break;
    }
  }

  void write_items(const ValueList& items, const char* open, const char* close) {
    text += open;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) text += ", ";
      write(items[i]);
    }
    text += close;
  }

  void write_tuple(const ValueList& items) { write_items(items, "(", items.size() == 1 ? ",)" : ")"); }

  void write_set(const ValueList& members) {
    if (members.empty()) {
      text += "set()";
      return;
    }
    write_items(members, "{", "}");
  }

  void write_pairs(const std::vector<ValuePair>& pairs) {
    text += "{";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      if (i > 0) text += ", ";
      write(pairs[i].first);
      text += ": ";
      write(pairs[i].second);
    }
    text += "}";
  }

  ContainerPath path_;
};

}  // namespace

std::string value_repr(const PyValue& value) {
  ReprWriter writer;
  writer.write(value);
  return std::move(writer.text);
}

std::string str_repr(std::string_view utf8) {
  const char quote = choose_quote(utf8);
  std::string text(1, quote);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    const std::int32_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      text += "\xEF\xBF\xBD";  // U+FFFD: runtime texts are valid UTF-8, and so stays the repr
    } else if (c == quote || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (is_printable(c)) {
      text.append(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    } else {
      text += hex_escape(c);
    }
  }
  text += quote;
  return text;
}

Result<std::string> int_to_decimal(const BigInt& value) {
  const std::size_t bits = magnitude_bit_length(value);
  if (bits > kAlwaysBeyondLimitBits) return digit_limit_error();
  std::string text = value.get_str();
  if (bits > kAlwaysWithinLimitBits) {
    const std::size_t digits = text.size() - (sgn(value) < 0 ? 1 : 0);
    if (digits > kMaxIntStrDigits) return digit_limit_error();
  }
  return text;
}

}  // namespace ob::rt
