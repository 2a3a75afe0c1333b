#include "figures/reading/quantity_unit.h"

#include <array>
#include <cctype>
#include <regex>
#include <utility>

#include "text/unicode_text.h"

namespace ob::figures {
namespace {

// Words of a meaning that name a unit or a kind of quantity, and what they name. A word counts
// only as a whole word, so "rank" is not found in "crank", nor "dB" in "dBm".
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kNamedQuantities = {{
    {"db", "dB"},
    {"degrees", "deg"},
    {"radians", "rad"},
    {"percent", "%"},
    {"slope", "slope"},
    {"rank", "count"},
    {"number", "count"},
    {"determinant", "determinant"},
    {"squared", "square"},
    {"variance", "square"},
    {"covariance", "square"},
}};

bool names_word(const std::string& lowered, std::string_view word) {
  for (std::size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + 1)) {
    const bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(lowered[at - 1]));
    const std::size_t end = at + word.size();
    const bool ends = end == lowered.size() || !std::isalnum(static_cast<unsigned char>(lowered[end]));
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

std::string fig_quantity_unit(const AnswerValue& value) {
  if (!value.unit.empty() && value.unit != "1") return value.unit;
  const std::string& meaning = value.meaning;
  if (meaning.find('%') != std::string::npos) return "%";
  const std::string lowered = text::to_lower_full(meaning);
  for (const auto& [word, named] : kNamedQuantities) {
    if (names_word(lowered, word)) return std::string(named);
  }
  // A unit written as one token with a slash: "(1/s)", "(rad/s)", "in m/N".
  static const std::regex written(R"((?:\(|\bin )([A-Za-z0-9^*]+/[A-Za-z0-9^*]+)(?:\)|$|[ ,;]))");
  std::smatch found;
  if (std::regex_search(meaning, found, written)) return found[1];
  return std::string();
}

}  // namespace ob::figures
