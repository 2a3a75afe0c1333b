#include "ask/setting_words.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ob::ask {
namespace {

// Each checked against every page's name, results and keywords: none names a quantity. "PLC" and
// "microcontroller" are words of the digital PID's keywords, where they say where the controller
// runs, as they say where a discretized model runs: the device, never the result.
constexpr std::array<std::string_view, 17> kSettingWords = {
    "lab",        "report",    "homework",        "exam", "prep",     "quiz",
    "assignment", "tutorial",  "forum",           "post", "textbook", "customer",
    "sheet",      "datasheet", "microcontroller", "plc",  "firmware"};
// What runs on such a device, written after it ("the microcontroller code", "the PLC block").
constexpr std::array<std::string_view, 4> kDeviceParts = {"code", "block", "program", "software"};

std::string_view word_at(std::span<const words::Token> tokens, std::size_t i) {
  return i < tokens.size() ? std::string_view(tokens[i].lower) : std::string_view();
}

}  // namespace

bool names_the_setting(std::span<const words::Token> tokens, std::size_t i) {
  const std::string_view word = word_at(tokens, i);
  if (std::find(kSettingWords.begin(), kSettingWords.end(), word) != kSettingWords.end()) return true;
  if (std::find(kDeviceParts.begin(), kDeviceParts.end(), word) != kDeviceParts.end() && i > 0)
    return std::find(kSettingWords.begin(), kSettingWords.end(), word_at(tokens, i - 1)) !=
           kSettingWords.end();
  // "spec sheet" (a "spec" alone is a specification asked for) and "quick one" (no number).
  if (word == "spec") return word_at(tokens, i + 1) == "sheet";
  if (word == "quick") return word_at(tokens, i + 1) == "one";
  // "the case" that the values after it set out ("for the case zeta = 0.4", "the case G(s) = ...",
  // "in the case of K = 2"): which problem is meant, no quantity ("the underdamped case" stays a
  // word).
  if (word == "case")
    return i > 0 && word_at(tokens, i - 1) == "the" &&
           (word_at(tokens, i + 1) == "of" || word_at(tokens, i + 1) == "where" ||
            word_at(tokens, i + 2) == "=" ||
            (word_at(tokens, i + 2) == "(" && word_at(tokens, i + 5) == "=") ||
            (i + 1 < tokens.size() && tokens[i + 1].kind == words::TokenKind::Number));
  return word == "one" && i > 0 && word_at(tokens, i - 1) == "quick";
}

}  // namespace ob::ask
