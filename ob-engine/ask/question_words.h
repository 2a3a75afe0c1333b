#pragma once
// Words out of a question's tokens: hyphen pieces, the noun phrase that starts at a token, the
// span and head words of the phrase a question asks for, and the word tests for labels.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

using WordSet = std::unordered_set<std::string>;
// One flag per token: read as a value, a list, a unit or the name of a value.
using TakenTokens = std::vector<bool>;

struct NounPhrase {
  std::vector<std::string> head;        // at most 8 words, apostrophes removed, not normalised
  std::vector<std::string> complement;  // at most 6 words after "of", "in", "for", ...
};

// Each word token's lower-case text split at "-", empty pieces dropped, apostrophes removed.
std::vector<std::string> word_pieces(std::span<const words::Token> tokens);
// The same for a free text, with "_" read as a blank too.
std::vector<std::string> text_word_pieces(std::string_view text);

NounPhrase read_noun_phrase(std::span<const words::Token> tokens, std::size_t start, std::size_t end);
// From the last intent word ("what", "find", ...) to the first sentence end after it; a mark
// `taken` holds (the "." of a label "Q2.") ends no sentence. Without an intent word, the first
// sentence, or the first that ends with "?" when the first does not, or the clause after the
// values "given" opens it with.
std::pair<std::size_t, std::size_t> find_intent_span(std::span<const words::Token> tokens,
                                                     const TakenTokens& taken = {});
// The first full stop, "!" or "?" after `from` that `taken` does not hold, or the question's end:
// a ";" joins the clauses of one sentence ("for wn: 3 rad/s; damping ratio is 0.2?").
std::size_t full_sentence_end(std::span<const words::Token> tokens, std::size_t from,
                              const TakenTokens& taken = {});
// The head words of the phrase the question asks for; empty when it asks for none. A word that
// `taken` marks (a value or its name) ends the head as a boundary word does.
std::vector<std::string> asked_phrase_words(std::span<const words::Token> tokens,
                                            const TakenTokens& taken = {});
// The asked noun phrase read from the asked span (empty when there is no asked phrase).
NounPhrase asked_noun_phrase(std::span<const words::Token> tokens, const TakenTokens& taken = {});

// The word at `i` is the name of a value written after "=" or ":" ("zeta = 0.5", "T: 2 s"),
// looking no further than `end`. A colon followed by a named value ends a capability's name
// instead ("step response: num = [1]", "error to a ramp input: num = [10]").
bool names_a_value(std::span<const words::Token> tokens, std::size_t i, std::size_t end);
bool is_list_noun(std::string_view word);
bool is_intent_word(std::string_view word);
// A word of the reader's own tables: a boundary, filler, intent or opener word, a list noun.
bool is_reader_word(std::string_view word);
// A verb that asks for what its sentence names ("solves", "gives", "derive"): it says what to do,
// not what about, and ends the asked phrase's head.
bool is_asking_verb(std::string_view word);
// A verb that opens a question by what to do with what follows ("convert"): no quantity asked for.
bool is_instruction_verb(std::string_view word);
// A word that ends a noun phrase ("with", "within", "versus"): it names nothing.
bool is_boundary_word(std::string_view word);
// A word that asks ("how much", "how long") or carries the predicate ("lie", "becomes", "via"): it
// names no topic and ends the asked phrase's head.
bool is_predicate_word(std::string_view word);
// The "large" or "big" of "how large": it asks for a size, as "how much" does, and names nothing
// ("large" of "the branches for large K").
bool asks_how_large(std::span<const words::Token> tokens, std::size_t i);
// The word at `i` describes the thing asked about and names no result of it ("overall",
// "equivalent", "symmetric", "classic", the "unity" of "unity feedback").
bool describes_what_is_asked(std::span<const words::Token> tokens, std::size_t i);
// The question writes the word as what responds ("a tank level responds as a first-order system",
// "the thermometer behaves like ..."): the system's own output, no other quantity asked about.
bool names_what_responds(std::span<const words::Token> tokens, std::string_view word);
// The word is the verb right after its pronoun subject ("the phase it costs", "what will I see"):
// what the subject does, no topic.
bool follows_its_pronoun_subject(std::span<const words::Token> tokens, std::size_t i);
// A number's word before the words it counts ("the two corner frequencies", "its three poles"): how
// many are asked for, no topic and no word of the asked phrase.
bool counts_what_follows(std::span<const words::Token> tokens, std::size_t i);
// Neither a stop word nor a list noun nor a boundary word.
bool is_label_word(std::string_view word);
// The content words of the text of at least three characters, without "-" and list nouns.
WordSet label_word_set(const std::string& text);
// Inserts the word's normal form when it is a label word.
void add_label_word(WordSet& set, std::string_view word);
// Each word's normal form, then those of its "-" pieces; only label words.
std::vector<std::string> label_word_pieces(std::span<const std::string> words);
// The normal forms of every piece of the text cut at the separator, empty pieces included.
std::vector<std::string> split_normalise(std::string_view text, char separator);
// The normal forms of the non-empty "_" pieces of the lower-cased symbol (phi_max_deg: phi, max,
// deg).
std::vector<std::string> symbol_piece_words(const std::string& symbol);
// The normal form of the lower-cased symbol written without its "_" ("taucl" of tau_cl), as
// engineers write a symbol; empty for a symbol without "_".
std::string joined_symbol_word(const std::string& symbol);
// The normal forms of the question's word pieces, with the words its abbreviations shorten.
WordSet question_word_set(std::span<const words::Token> tokens);
// The adjective in "-ble" of a noun in "-bility" ("stable" of "stability"); empty for any other
// word.
std::string ble_adjective(std::string_view noun);

}  // namespace ob::ask
