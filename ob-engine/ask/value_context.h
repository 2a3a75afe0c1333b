#pragma once
// Connecting values written in a question with a capability's inputs: the words around a
// value, the words that describe an input, how well they overlap, and a pairing of values
// with inputs that accepts a pair only when it is clearly better than its rivals.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/question_words.h"
#include "core/pack.h"
#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct ContextWord {
  std::string word;  // normal form
  float weight;
};

using ScoreMatrix = std::vector<std::vector<float>>;

struct Assignment {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column), in the order made
  std::vector<std::size_t> rows_left;
  std::vector<std::size_t> columns_left;
};

enum class TypeFamily { List, Number, Choice };

// The content words of the input's meaning, the words engineers write for them, and the normal
// forms of its symbol's "_" pieces.
WordSet input_words(const core::InputSpec& input);
// Engineers write the word for that word of a meaning ("criterion" for "band", "time" for
// "period", "break" for "corner").
bool written_for(std::string_view meaning_word, std::string_view written);
// Up to six words before the value and three after it (after `extra` tokens of its own).
std::vector<ContextWord> value_context_words(std::span<const words::Token> tokens, std::size_t position,
                                             std::size_t extra);
float word_overlap_score(std::span<const ContextWord> context, const WordSet& words,
                         const std::unordered_map<std::string, float>& vocabulary);
Assignment assign_unambiguous(const ScoreMatrix& scores, float margin);

bool in_family(const core::InputSpec& input, TypeFamily family);
// The set holds the word or another form of it ("tuning" of "tune", "discretization" of
// "discretize", "closed" of "close", the British "discretise" of "discretize").
bool holds_word_form(const WordSet& words, const std::string& word);
// The word is the choice, its adjective in "-ic" ("parabolic" of "parabola"; an abbreviation such
// as "p" has none) or the choice alone ("p-only" of "p"), lower case.
bool writes_choice(std::string_view word, std::string_view choice);
// The word (a normal form) writes one of the input's choices.
bool is_choice_word(const core::InputSpec& input, const std::string& word);
// The word (a normal form) writes a choice of one of the capability's inputs ("PI" of a controller).
bool writes_a_choice(const core::ProcedureSpec& procedure, const std::string& word);
// The word is "pi", "pd" or "p-only", a kind of PID, and the capability's name is about a PID ("PI
// on 1/(s+1)^2: Kp = 3, Ki = 2" asks for a PID loop's poles): the controller, not a symbol.
bool names_a_pid_kind(const core::ProcedureSpec& procedure, const std::string& word);
// One of the capability's term groups holds the word or another form of it.
bool capability_has_term(const search::CapabilityEntry& entry, const std::string& word);
// The outputs whose meaning's last head word (or that of the other name it writes in parentheses)
// or one of whose symbol pieces is the word.
std::vector<std::size_t> outputs_naming_word(std::span<const core::OutputSpec> outputs,
                                             const std::string& word);

}  // namespace ob::ask
