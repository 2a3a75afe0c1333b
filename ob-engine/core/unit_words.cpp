#include "core/unit_words.h"

#include <array>
#include <utility>

#include "text/unicode_text.h"

namespace ob::core {
namespace {

// Singular and plural, British and American spellings; the symbol is what a page or a question
// writes for it. The decibel's symbol is read in any case ("20 dB", "20 db"): no unit reading
// takes it, and it must not pass for an ordinary word of the pages. So are the decade and the
// octave, which count frequency ratios.
constexpr std::array<std::pair<std::string_view, std::string_view>, 69> kUnitWords = {{
    {"second", "s"},        {"seconds", "s"},       {"sec", "s"},           {"secs", "s"},
    {"millisecond", "ms"},  {"milliseconds", "ms"}, {"msec", "ms"},         {"microsecond", "us"},
    {"microseconds", "us"}, {"nanosecond", "ns"},   {"nanoseconds", "ns"},  {"minute", "min"},
    {"minutes", "min"},     {"mins", "min"},        {"hour", "h"},          {"hours", "h"},
    {"day", "day"},         {"days", "day"},        {"hertz", "Hz"},        {"kilohertz", "kHz"},
    {"megahertz", "MHz"},   {"radian", "rad"},      {"radians", "rad"},     {"degree", "deg"},
    {"degrees", "deg"},     {"revolution", "rev"},  {"revolutions", "rev"}, {"gram", "g"},
    {"grams", "g"},         {"kilogram", "kg"},     {"kilograms", "kg"},    {"kilo", "kg"},
    {"kilos", "kg"},        {"tonne", "t"},         {"tonnes", "t"},        {"ton", "t"},
    {"tons", "t"},          {"pound", "lb"},        {"pounds", "lb"},       {"metre", "m"},
    {"metres", "m"},        {"meter", "m"},         {"meters", "m"},        {"millimetre", "mm"},
    {"millimetres", "mm"},  {"millimeter", "mm"},   {"millimeters", "mm"},  {"newton", "N"},
    {"newtons", "N"},       {"volt", "V"},          {"volts", "V"},         {"amp", "A"},
    {"amps", "A"},          {"ampere", "A"},        {"amperes", "A"},       {"ohm", "ohm"},
    {"ohms", "ohm"},        {"watt", "W"},          {"watts", "W"},         {"joule", "J"},
    {"joules", "J"},        {"decibel", "dB"},      {"decibels", "dB"},     {"db", "dB"},
    {"decade", "dec"},      {"decades", "dec"},     {"octave", "oct"},      {"octaves", "oct"},
    {"henry", "H"},
}};

}  // namespace

std::optional<std::string_view> unit_symbol_of_word(std::string_view lower_word) {
  for (const auto& [word, symbol] : kUnitWords)
    if (word == lower_word) return symbol;
  return std::nullopt;
}

std::optional<double> fraction_mark_parts(std::string_view mark) {
  if (mark == "%") return 100.0;
  if (mark == "\u2030") return 1000.0;
  if (mark == "\u2031") return 10000.0;
  const std::string lower = text::to_lower_full(mark);
  if (lower == "percent" || lower == "per cent" || lower == "pct") return 100.0;
  return std::nullopt;
}

}  // namespace ob::core
