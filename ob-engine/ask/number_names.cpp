#include "ask/number_names.h"

#include <algorithm>

#include "ask/equals_words.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/shortened_words.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kNameWords = 4;

// Where the name before the number at `start` ends: past one "of", "is" or ":" ("damping ratio:
// 0.5"), the other words written for "=" ("wn given as 2.5"), or "at" when the name is of the
// thing placed there.
std::size_t name_end(const Binding& b, std::size_t start, bool placed) {
  if (start == 0) return start;
  for (std::size_t k = start > kNameWords ? start - kNameWords : 0; k < start; ++k)
    if (equals_words_end(b.tokens, k) == start) return k;
  const std::string& before = b.tokens[start - 1].lower;
  // The point an abbreviation is written with is no mark between its name and the number ("step
  // ampl. 2").
  if (before == "." && start >= 2 && !b.tokens[start - 1].space_before &&
      !shortened_words(b.tokens[start - 2].lower).empty())
    return start - 1;
  return before == "of" || before == "is" || before == ":" || (placed && before == "at") ? start - 1 : start;
}

// The word a piece of a name stands for: its normal form, or the one word it abbreviates ("ampl 2"
// names an amplitude).
std::string name_word(const std::string& piece) {
  const std::vector<std::string_view> full = shortened_words(piece);
  return full.size() == 1 ? std::string(full.front()) : words::normalise_word(piece);
}

// How many of the last pieces occur, in order and side by side, in the text's pieces; a piece
// engineers write for a word of the text stands for it ("break frequency" of "corner frequency").
std::size_t tail_written_in(const std::vector<std::string>& pieces, const std::string& text) {
  const SharedWords words = text_normal_pieces(text);
  const auto same = [](const std::string& word, const std::string& piece) {
    return word == piece || written_for(word, piece);
  };
  for (std::size_t length = pieces.size(); length > 0; --length)
    if (std::search(words->begin(), words->end(), pieces.end() - static_cast<std::ptrdiff_t>(length),
                    pieces.end(), same) != words->end())
      return length;
  return 0;
}

bool ends_with(const std::vector<std::string>& pieces, const std::vector<std::string>& tail) {
  return !tail.empty() && tail.size() <= pieces.size() &&
         std::equal(tail.begin(), tail.end(), pieces.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

// The pieces end with the output's symbol or with the whole head of its name.
bool names_output(const std::vector<std::string>& pieces, const core::OutputSpec& output) {
  return ends_with(pieces, symbol_piece_words(output.symbol)) ||
         ends_with(pieces, *text_name_head_pieces(output.meaning));
}

// The pieces are the input's own name: words of the input (or the thing asked about), the last
// the word its quantity is named by or one engineers write for it.
bool is_own_name(const Binding& b, const std::vector<std::string>& pieces, const core::InputSpec& input) {
  if (pieces.empty()) return false;
  const std::string head = meaning_head_word(input.meaning);
  if (pieces.back() != head && !written_for(head, pieces.back())) return false;
  const WordSet words = input_words(input);
  return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
    return words.contains(piece) || is_object_noun(b.pack, piece);
  });
}

bool own_name_of_an_input(const Binding& b, const std::vector<std::string>& pieces) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return is_own_name(b, pieces, input); });
}

// The whole name is another capability's name for a quantity of the input's symbol ("dead time"
// of a process's theta, asked of a delay's theta): the model names the input so too.
bool named_as_the_same_symbol(const core::Pack& pack, const std::vector<std::string>& pieces,
                              const core::InputSpec& input) {
  if (pieces.size() < 2) return false;
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::InputSpec& other : procedure.inputs)
      if (other.symbol == input.symbol && tail_written_in(pieces, other.meaning) == pieces.size())
        return true;
  return false;
}

// The number's name is one word, the symbol of another quantity of the model ("a wd of 2 rad/s"
// is a damped frequency, no natural frequency wn): the input's own symbol, a spelling of it or a
// word of its meaning is the input's. A letter alone ("a 2 kg mass") names nothing.
bool named_by_another_symbol(const Binding& b, std::size_t start, const core::InputSpec& input) {
  const std::size_t k = name_end(b, start, false);
  const auto name_word = [&](std::size_t i) {
    return b.tokens[i].kind == TokenKind::Word && !b.used[i] && !words::is_stop_word(b.tokens[i].lower);
  };
  if (k == 0 || !name_word(k - 1) || (k > 1 && name_word(k - 2))) return false;
  const std::string& lower = b.tokens[k - 1].lower;
  if (text::code_point_count(lower) < 2) return false;
  const bool symbol =
      b.index.input_symbols.contains(lower) || b.index.input_symbols.contains(latin_spelling(lower));
  return symbol && !names_symbol(input.symbol, lower) &&
         !spells_symbol_otherwise(input.symbol, input.meaning, lower) &&
         !input_words(input).contains(words::normalise_word(lower));
}

}  // namespace

WordSet output_words(const core::OutputSpec& output) {
  const SharedWords meaning = text_content_words(output.meaning);
  WordSet words(meaning->begin(), meaning->end());
  for (std::string& word : symbol_piece_words(output.symbol)) words.insert(std::move(word));
  return words;
}

bool ends_a_result_name(const Binding& b, std::size_t first, const core::InputSpec& input) {
  if (first == 0 || b.tokens[first - 1].kind != TokenKind::Word || b.used[first - 1]) return false;
  const std::string w = words::normalise_word(b.tokens[first - 1].lower);
  if (!is_label_word(w) || input_words(input).contains(w)) return false;
  return std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                     [&](const core::OutputSpec& output) { return output_words(output).contains(w); });
}

std::string meaning_head_word(const std::string& meaning) {
  const SharedWords head = text_name_head_pieces(meaning);
  return head->empty() ? std::string() : head->back();
}

std::vector<std::string> name_pieces_before(const Binding& b, std::size_t start, bool placed) {
  const std::size_t k = name_end(b, start, placed);
  std::size_t first = k;
  while (first > 0 && k - first < kNameWords && b.tokens[first - 1].kind == TokenKind::Word &&
         !b.used[first - 1] && !words::is_stop_word(b.tokens[first - 1].lower))
    --first;
  std::vector<std::string> pieces;
  for (const std::string& piece : word_pieces(b.tokens.subspan(first, k - first)))
    pieces.push_back(name_word(piece));
  return pieces;
}

// Where a name that another capability gives a quantity of the input's symbol, written right
// before `end`, starts ("DC gain" of a process gain K); `end` when none is written there.
std::size_t same_symbol_name_start(const Binding& b, std::size_t end, const core::InputSpec& input) {
  for (std::size_t first = end - std::min(end, kNameWords); first + 1 < end; ++first) {
    const std::span<const Token> name = b.tokens.subspan(first, end - first);
    if (std::any_of(name.begin(), name.end(),
                    [&](const Token& token) {
                      return token.kind != TokenKind::Word || words::is_stop_word(token.lower);
                    }) ||
        std::any_of(b.used.begin() + static_cast<std::ptrdiff_t>(first),
                    b.used.begin() + static_cast<std::ptrdiff_t>(end), [](bool used) { return used; }))
      continue;
    std::vector<std::string> pieces;
    for (const std::string& piece : word_pieces(name)) pieces.push_back(words::normalise_word(piece));
    if (named_as_the_same_symbol(b.pack, pieces, input)) return first;
  }
  return end;
}

std::size_t name_in_words_before(const Binding& b, std::size_t start, const core::InputSpec& input) {
  std::size_t k = name_end(b, start, true);
  const std::size_t after_name = k;
  const WordSet words = input_words(input);
  while (k > 0 && b.tokens[k - 1].kind == TokenKind::Word && !b.used[k - 1] &&
         words.contains(name_word(spelled_as_symbols_are(b.tokens[k - 1].lower))))
    --k;
  k = std::min(k, same_symbol_name_start(b, after_name, input));
  return k == after_name || ends_a_result_name(b, k, input) ? start : k;
}

// The word after a value is the word the input's quantity is named by ("a 5 % band").
bool named_after(const Binding& b, std::size_t end, const core::InputSpec& input) {
  if (end >= b.tokens.size() || b.tokens[end].kind != TokenKind::Word) return false;
  const std::string after = words::normalise_word(b.tokens[end].lower);
  const std::string head = meaning_head_word(input.meaning);
  return after == head || written_for(head, after);
}

bool own_name_written(const Binding& b, std::size_t start, std::size_t end, const core::InputSpec& input) {
  const std::vector<std::string> pieces = name_pieces_before(b, start, false);
  const auto named = [&](const core::InputSpec& some) {
    return is_own_name(b, pieces, some) || named_after(b, end, some);
  };
  return named(input) && std::none_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                                      [&](const core::InputSpec& other) {
                                        return other.symbol != input.symbol && named(other);
                                      });
}

bool own_name_written_before(const Binding& b, std::size_t start, const core::InputSpec& input) {
  const std::vector<std::string> pieces = name_pieces_before(b, start, false);
  return is_own_name(b, pieces, input) && std::none_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                                                       [&](const core::InputSpec& other) {
                                                         return other.symbol != input.symbol &&
                                                                is_own_name(b, pieces, other);
                                                       });
}

const core::OutputSpec* result_named_before(const Binding& b, std::size_t start) {
  const std::vector<std::string> pieces = name_pieces_before(b, start, true);
  if (pieces.empty() || own_name_of_an_input(b, pieces)) return nullptr;
  for (const core::OutputSpec& output : b.procedure.outputs)
    if (names_output(pieces, output)) return &output;
  return nullptr;
}

const core::OutputSpec* result_named_by(const Binding& b, const std::string& lower, bool equals) {
  const std::vector<std::string> pieces{words::normalise_word(lower)};
  if (own_name_of_an_input(b, pieces)) return nullptr;
  for (const core::OutputSpec& output : b.procedure.outputs)
    if (equals ? names_output(pieces, output) : ends_with(pieces, symbol_piece_words(output.symbol)))
      return &output;
  return nullptr;
}

bool names_percentage(std::string_view word) {
  return word == "percent" || word == "percentage" || word == "%";
}

// The words written right before the number name another quantity of the model, not the input:
// the word next to the number is none of the input's words and heads the name of another
// quantity ("sampling frequency 10" or "sampling rate 10" is no sampling period, "phase margin 50
// deg" no required phase lead), or the words are a longer run of another quantity's name than of
// the input's own ("phase crossover 2" is no gain-crossover frequency, "closed-loop time constant
// 10" no process time constant, "corner frequency 0.5" or "break frequency 0.5" no frequency at
// which a response is evaluated), or the input's name follows a word of another of the
// capability's inputs ("sampling frequency 20" is no prewarping frequency). A quantity of the same
// symbol is the input's own.
bool named_as_another_quantity(const Binding& b, std::size_t start, const core::InputSpec& input) {
  if (named_by_another_symbol(b, start, input)) return true;
  // "damped natural frequency: 4" and "damped natural frequency=4" name the number as the words
  // right before it do.
  const bool marked = start > 0 && (b.tokens[start - 1].text == ":" || b.tokens[start - 1].text == "=");
  const std::vector<std::string> pieces = name_pieces_before(b, marked ? start - 1 : start, false);
  const WordSet own = input_words(input);
  // Another capability's name for the symbol is the input's own only when it ends in a word of
  // the input's: "time constant" is no sampling period T, though a reaction curve's T is one.
  if (!pieces.empty() && own.contains(pieces.back()) && named_as_the_same_symbol(b.pack, pieces, input))
    return false;
  std::size_t named = 0;
  while (named < pieces.size() && own.contains(pieces[pieces.size() - 1 - named])) ++named;
  // "percent overshoot of 30" writes the input's unit with its name, as "30 %" would.
  if (named > 0 && named < pieces.size() && names_percentage(pieces[pieces.size() - 1 - named])) ++named;
  if (named == pieces.size()) return false;
  // The input's name after a word of another of the capability's inputs names a quantity of
  // that one ("sampling frequency 20" of a sampling period, asked of the prewarping frequency), and
  // so does a word of any period's name: its rate ("sampling frequency 0.5" or "ultimate frequency
  // 2" is no frequency a response is evaluated at).
  const std::string& qualifier = pieces[pieces.size() - 1 - named];
  const auto names_other = [&](const core::InputSpec& other, bool period_only) {
    return other.symbol != input.symbol && (!period_only || meaning_head_word(other.meaning) == "period") &&
           input_words(other).contains(qualifier);
  };
  if (named > 0 && !own.contains(qualifier)) {
    // A word that is another input's symbol says whose quantity it is ("controller gain" is no
    // plant gain).
    if (b.index.input_symbols.contains(qualifier)) return true;
    if (std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                    [&](const core::InputSpec& other) { return names_other(other, false); }))
      return true;
    for (const core::ProcedureSpec& procedure : b.pack.procedures)
      if (std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                      [&](const core::InputSpec& other) { return names_other(other, true); }))
        return true;
  }
  const auto other_name = [&](const std::string& symbol, const std::string& meaning) {
    if (symbol == input.symbol) return false;
    if (named == 0 && meaning_head_word(meaning) == pieces.back()) return true;
    const std::size_t run = tail_written_in(pieces, meaning);
    return run >= 2 && run > named;
  };
  for (const core::ProcedureSpec& procedure : b.pack.procedures) {
    for (const core::InputSpec& other : procedure.inputs)
      if (other_name(other.symbol, other.meaning)) return true;
    for (const core::OutputSpec& output : procedure.outputs)
      if (other_name(output.symbol, output.meaning)) return true;
  }
  return false;
}

}  // namespace ob::ask
