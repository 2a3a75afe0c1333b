#include "ask/asked_time.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/binding_state.h"

namespace ob::ask {
namespace {

using words::Token;

// The verbs "when" asks a question with ("when is", "when does the response peak").
constexpr std::array<std::string_view, 6> kAskingVerbs = {"is", "does", "do", "will", "did", "are"};

bool opens_a_question(std::span<const Token> tokens, std::size_t i) {
  if (i == 0) return true;
  const std::string_view before = tokens[i - 1].text;
  return before == "," || before == ";" || before == ":" || before == "." || before == "?" ||
         before == "the";  // "I need the when is the peak"
}

// "When" opening a question, followed by its verb: a subordinate "when the input is a step" asks
// nothing.
bool asks_when(std::span<const Token> tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    if (tokens[i].lower == "when" && opens_a_question(tokens, i) &&
        std::find(kAskingVerbs.begin(), kAskingVerbs.end(), tokens[i + 1].lower) != kAskingVerbs.end())
      return true;
  return false;
}

}  // namespace

void check_asked_time(Binding& b) {
  if (!b.reading.target || !asks_when(b.tokens)) return;
  const auto asked =
      std::find_if(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                   [&](const core::OutputSpec& output) { return output.symbol == *b.reading.target; });
  if (asked == b.procedure.outputs.end() || asked->kind == "time") return;
  b.doubt(fill("the question asks 'when', a time, and this capability's {} is no time", {asked->symbol}));
}

}  // namespace ob::ask
