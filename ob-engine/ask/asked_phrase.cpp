// The result a question asks for: the reading's target, how well the asked phrase fits it,
// and the doubts when the phrase does not match this capability.

#include <algorithm>

#include "ask/asked_function_value.h"
#include "ask/asked_plane.h"
#include "ask/asked_result.h"
#include "ask/binding_state.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/quantity_qualifiers.h"
#include "ask/time_domains.h"
#include "ask/value_context.h"
#include "ask/written_keywords.h"
#include "ask/written_loop_gain.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;

constexpr float kPrimaryBonus = 1.5F;

void insert_content_words(WordSet& set, const std::string& text) {
  const SharedWords words = text_content_words(text);
  set.insert(words->begin(), words->end());
}

std::string lower_symbol(const std::string& symbol) {
  return text::to_lower_full(symbol);
}

void insert_symbol_pieces(WordSet& set, const std::string& symbol) {
  for (std::string& word : symbol_piece_words(symbol)) set.insert(std::move(word));
}

const core::OutputSpec* target_output(const Binding& b) {
  return b.reading.target ? core::find_output(b.procedure, *b.reading.target) : nullptr;
}

std::size_t shared_words(const WordSet& a, const WordSet& b) {
  return static_cast<std::size_t>(
      std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

// "Percent" says how a result is written, not which result it is.
bool names_a_notation(const std::string& w) {
  return w == "percent" || w == "percentage";
}

// The question writes the result's noun ("frequency" of an upper cutoff frequency). One that does
// not asks for the capability by its name, and the primary result's qualifiers are not asked.
bool writes_noun(const Binding& b, const std::string& noun) {
  const std::vector<std::string> pieces = split_normalise(noun, '-');
  return std::any_of(pieces.begin(), pieces.end(),
                     [&](const std::string& p) { return b.question_words.contains(p); });
}

// The question writes the output's own symbol ("Hinf", "Mr", "Kmax" of K_max), or the adjective in "-ble" of
// a symbol in "-bility" ("stable" of stability): it names the result exactly.
bool writes_symbol(const Binding& b, const core::OutputSpec& output) {
  const std::string symbol = lower_symbol(output.symbol);
  const std::string adjective = ble_adjective(symbol);
  const std::string joined = joined_symbol_word(output.symbol);
  return b.question_words.contains(words::normalise_word(symbol)) ||
         (!joined.empty() && b.question_words.contains(joined)) ||
         (!adjective.empty() && b.question_words.contains(words::normalise_word(adjective)));
}

bool meaning_head_holds(const core::OutputSpec& output, const std::string& noun) {
  const SharedTokens tokens = text_tokens(output.meaning);
  const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
  return std::any_of(phrase.head.begin(), phrase.head.end(),
                     [&](const std::string& word) { return words::normalise_word(word) == noun; });
}

// The question asks for the noun in the plural ("the PID gains") and more than one result is
// one ("proportional gain", "integral gain Kp/Ti"): it asks for them all, and the primary one
// answers without a qualifier.
bool asks_for_several(const Binding& b, const std::string& noun) {
  const std::vector<std::string> head = asked_phrase_words(b.tokens, b.used);
  if (head.empty() || head.back() == noun || words::normalise_word(head.back()) != noun) return false;
  return std::count_if(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                       [&](const core::OutputSpec& o) { return meaning_head_holds(o, noun); }) > 1;
}

// The question gives a choice of one letter that is the qualifier's initial ("P-only" of the
// proportional gain): a controller of that one action gives no other result of the noun.
bool said_by_one_action_choice(const Binding& b, const std::string& qualifier) {
  return std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(), [&](const auto& given) {
    const core::InputSpec* input = core::find_input(b.procedure, given.first);
    if (input == nullptr || input->choices.empty() || given.second.kind() != core::InputValue::Kind::Text)
      return false;
    const std::string& choice = given.second.as_text();
    return choice.size() == 1 && text::to_lower_full(choice) == qualifier.substr(0, 1);
  });
}

// The question writes every word, two or more, of the other name the result's meaning gives in
// brackets ("steady-state value of the output" of "final value of the step response (steady-state
// output)"): it names the result whole.
bool writes_other_name(const Binding& b, const core::OutputSpec& output) {
  const std::size_t open = output.meaning.find('(');
  const std::size_t close = output.meaning.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  const WordSet other = label_word_set(output.meaning.substr(open + 1, close - open - 1));
  return other.size() >= 2 && std::all_of(other.begin(), other.end(),
                                          [&](const std::string& w) { return b.question_words.contains(w); });
}

// "settle to" asks for the value a response ends at ("what value does its output settle to"): the
// final one.
bool said_by_settling(const Binding& b, const std::string& qualifier) {
  if (qualifier != "final") return false;
  for (std::size_t i = 0; i + 1 < b.tokens.size(); ++i)
    if ((b.tokens[i].lower == "settle" || b.tokens[i].lower == "settles") && b.tokens[i + 1].lower == "to")
      return true;
  return false;
}

void check_unsaid_qualifier(Binding& b, const core::OutputSpec& output) {
  if (writes_symbol(b, output) || writes_other_name(b, output)) return;
  const SharedTokens tokens = text_tokens(output.meaning);
  const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
  if (phrase.head.empty() || (!b.question_words.empty() && !writes_noun(b, phrase.head.back()))) return;
  if (asks_for_several(b, words::normalise_word(phrase.head.back()))) return;
  for (std::size_t q = 0; q + 1 < phrase.head.size(); ++q)
    for (const std::string& piece : split_normalise(phrase.head[q], '-')) {
      if (text::code_point_count(piece) < 3 || !is_label_word(piece) || names_a_notation(piece)) continue;
      if (!b.question_words.empty() && holds_word_form(b.question_words, piece)) continue;
      if (said_by_one_action_choice(b, piece) || said_by_settling(b, piece)) continue;
      b.doubt(fill("the result is the '{}' one, which the question does not say", {piece}));
      return;
    }
}

bool is_given(const Binding& b, const core::InputSpec& input) {
  return std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(),
                     [&](const auto& given) { return given.first == input.symbol; });
}

// The words of a result's meaning and its symbol.
WordSet output_words(const core::OutputSpec& output) {
  WordSet words;
  insert_content_words(words, output.meaning);
  words.insert(words::normalise_word(lower_symbol(output.symbol)));
  return words;
}

float fit_and_input_doubt(Binding& b, const WordSet& asked) {
  const core::OutputSpec* output = target_output(b);
  const std::size_t shared = output == nullptr ? 0 : shared_words(asked, output_words(*output));
  const float fit =
      static_cast<float>(shared) + (*b.reading.target == b.procedure.primary ? kPrimaryBonus : 0.0F);
  // Asked words that the capability's name holds ask for what it computes ("step response" of a
  // step response, although "step" is also a word of the step size), and an input the question
  // gives a value to is not what it asks for.
  WordSet name_words;
  insert_content_words(name_words, b.procedure.name);
  const std::size_t named = std::max(shared, shared_words(asked, name_words));
  for (const core::InputSpec& input : b.procedure.inputs)
    if (!is_given(b, input) && shared_words(asked, input_words(input)) > named) {
      b.doubt(fill("the asked quantity is the input {}", {input.symbol}));
      break;
    }
  return fit;
}

WordSet capability_words(const Binding& b) {
  WordSet words;
  insert_content_words(words, b.procedure.name);
  insert_symbol_pieces(words, b.procedure.key);  // "FOPDT" of ctrl_fopdt_step
  insert_content_words(words, b.procedure.topic);
  for (const std::string& keyword : b.procedure.keywords) insert_content_words(words, keyword);
  for (const std::string& word : topic_object_words(b.pack, b.procedure)) words.insert(word);
  if (const core::OutputSpec* output = target_output(b)) {
    insert_content_words(words, output->meaning);
    insert_symbol_pieces(words, output->symbol);
    words.insert(words::normalise_word(lower_symbol(output->symbol)));
  }
  // After an arrow a question lists the results it wants ("-> closed-loop char poly, stable?"):
  // the words of each of them are the capability's, whichever one the reading answers first.
  if (writes_an_arrow(b.tokens))
    for (const core::OutputSpec& output : b.procedure.outputs) insert_content_words(words, output.meaning);
  return words;
}

// Every piece of the word is the symbol of one of the capability's inputs: "m-c-k" names the
// model by its mass, damping and stiffness.
bool joins_input_symbols(const Binding& b, const std::string& word) {
  const std::vector<std::string_view> pieces = words::word_pieces(word, "-");
  return pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](std::string_view piece) {
           return std::any_of(
               b.procedure.inputs.begin(), b.procedure.inputs.end(),
               [&](const core::InputSpec& input) { return text::to_lower_full(input.symbol) == piece; });
         });
}

bool accepted_head_word(const std::string& word, const std::string& w, const WordSet& words) {
  if (holds_word_form(words, w)) return true;
  if (word.find('-') == std::string::npos) return false;
  for (const std::string_view piece : words::word_pieces(word, "-")) {
    const std::string p = words::normalise_word(piece);
    if (text::code_point_count(p) > 2 && is_label_word(p) && words.contains(p)) return true;
  }
  return false;
}

// A written choice ("PI" of a Cohen-Coon PI tuning) with its input's name ("input" of "ramp
// input steady-state error") or the capability's own abbreviation ("ZN") in the asked phrase
// names the capability and its value, not a quantity.
bool names_choice_or_abbreviation(const Binding& b, const std::vector<std::string>& head,
                                  const std::string& w) {
  if (own_name_words(b.procedure)->contains(w)) return true;
  // "proportional only" is the choice P, read with the choices.
  const auto only = std::find(head.begin(), head.end(), "only");
  if (w == "proportional" && only != head.end() && only != head.begin() && *(only - 1) == "proportional" &&
      std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                  [](const core::InputSpec& input) { return is_choice_word(input, "p"); }))
    return true;
  const auto choice_written = [&](const core::InputSpec& input) {
    return std::any_of(head.begin(), head.end(), [&](const std::string& word) {
      return is_choice_word(input, words::normalise_word(word));
    });
  };
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
    return is_choice_word(input, w) || (input_words(input).contains(w) && choice_written(input));
  });
}

// A result's symbol ("P, N, Z" of the Nyquist criterion), or the first piece of the symbols of
// results that share it ("K" of K_min and K_max, asked as "K range"), names those results, not an
// unknown symbol.
bool names_result_symbol(const Binding& b, const std::string& w) {
  // Or by the letter the page's notation writes for it ("z" of the lag's zero).
  if (result_by_letter(b.procedure, w) != nullptr) return true;
  return std::any_of(
      b.procedure.outputs.begin(), b.procedure.outputs.end(), [&](const core::OutputSpec& output) {
        const std::vector<std::string> pieces = symbol_piece_words(output.symbol);
        return words::normalise_word(lower_symbol(output.symbol)) == w ||
               joined_symbol_word(output.symbol) == w || (pieces.size() > 1 && pieces.front() == w);
      });
}

// A list of the other form's symbols that passes a given input through unchanged ("Kp=4 Ti=2s
// Td=0.25s to Kp,Ki,Kd"): the given symbol beside a result's symbol written free of the values asks
// for the set, not for the given value alone ("What is Kd if Kd = 1?" names no result and keeps its
// doubt).
bool given_beside_a_result(const Binding& b, const std::string& w) {
  const bool given = std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(), [&](const auto& input) {
    return words::normalise_word(lower_symbol(input.first)) == w;
  });
  if (!given) return false;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (b.used[i] || b.tokens[i].kind != words::TokenKind::Word) continue;
    const std::string written = words::normalise_word(b.tokens[i].lower);
    if (written != w && std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                                    [&](const core::OutputSpec& output) {
                                      return words::normalise_word(lower_symbol(output.symbol)) == written;
                                    }))
      return true;
  }
  return false;
}

// "Matrix" or "vector" right before a result's symbol says what kind of value that result is ("the
// symmetric matrix P"), no other quantity.
bool names_the_kind_of_a_result(const Binding& b, const std::vector<std::string>& head, std::size_t at) {
  return at + 1 < head.size() && is_one_of(words::normalise_word(head[at]), {"matrix", "vector"}) &&
         names_result_symbol(b, words::normalise_word(head[at + 1]));
}

// A domain word ("discrete" of "the discrete equivalent") asked of a conversion whose results are
// written in z says what those results are: the discretizations give the discrete model.
bool names_the_results_domain(const Binding& b, const std::string& w) {
  return is_domain_word(w) && capability_domain(b.procedure) == TimeDomain::Either &&
         std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                     [](const core::OutputSpec& o) { return o.meaning.find("in z") != std::string::npos; });
}

void check_head_words(Binding& b, const std::vector<std::string>& head) {
  const WordSet words = capability_words(b);
  const core::OutputSpec* output = target_output(b);
  const std::string target_symbol =
      output == nullptr ? "" : words::normalise_word(lower_symbol(output->symbol));
  for (std::size_t at = 0; at < head.size(); ++at) {
    const std::string& word = head[at];
    const std::string w = words::normalise_word(word);
    if (!is_label_word(w) || w == target_symbol || names_choice_or_abbreviation(b, head, w) ||
        names_a_pid_kind(b.procedure, w) || names_the_kind_of_a_result(b, head, at) ||
        names_the_results_domain(b, w))
      continue;
    if (&word == &head.front() && is_instruction_verb(w)) continue;
    // A piece of the answered result's symbol names it ("dB" of magnitude_db).
    const std::vector<std::string> target_pieces =
        output == nullptr ? std::vector<std::string>{} : symbol_piece_words(output->symbol);
    const bool target_piece = std::find(target_pieces.begin(), target_pieces.end(), w) != target_pieces.end();
    if (is_predicate_word(w) || names_result_symbol(b, w) || joins_input_symbols(b, word) || target_piece ||
        given_beside_a_result(b, w) || names_the_converted_equivalent(b.procedure, w) ||
        names_a_percent_result(b.procedure, w))
      continue;
    if (text::code_point_count(w) < 3) {
      b.doubt(fill("the asked quantity is written as the symbol '{}'", {w}));
      return;
    }
    if (!accepted_head_word(word, w, words)) {
      b.doubt(fill("the asked '{}' is not a word of this capability", {w}));
      return;
    }
  }
}

// The head ends with the noun of the meaning's own phrase, which ends before a parenthesis, a
// colon or an "of", or is that phrase's start, the rest written as the value's name ("damping" of
// "damping ratio=0.5"). "real part of the s-plane pole" is no pole, "first peak amplitude" no
// peaks.
bool names_meaning_phrase(const Binding& b, const std::vector<std::string>& head,
                          const core::InputSpec& input) {
  const std::string meaning = input.meaning.substr(0, input.meaning.find_first_of("(:"));
  std::vector<std::string> phrase = text_word_pieces(meaning.substr(0, meaning.find(" of ")));
  std::vector<std::string> asked = head;
  for (std::string& w : phrase) w = words::normalise_word(w);
  for (std::string& w : asked) w = words::normalise_word(w);
  if (asked.empty() || phrase.empty()) return false;
  const bool rest_written = std::all_of(phrase.begin(), phrase.end(),
                                        [&](const std::string& w) { return b.question_words.contains(w); });
  return asked.back() == phrase.back() || (asked.size() <= phrase.size() && rest_written &&
                                           std::equal(asked.begin(), asked.end(), phrase.begin()));
}

// The head names the input by its own symbol ("Ti and Td" given Ti and Td), or by its meaning's
// phrase with more of its words than the result's ("the overshoot" of the damping
// ratio given the overshoot; "s-plane pole" is no real part).
bool head_names_input(const Binding& b, const std::vector<std::string>& head, const WordSet& asked,
                      const core::InputSpec& input, std::size_t result_named) {
  const std::string symbol = words::normalise_word(lower_symbol(input.symbol));
  if (asked.contains(symbol) && !names_result_symbol(b, symbol)) return true;
  return names_meaning_phrase(b, head, input) && shared_words(asked, input_words(input)) > result_named;
}

bool is_word_of_given_input(const Binding& b, const std::string& w) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
    return is_given(b, input) &&
           (input_words(input).contains(w) || words::normalise_word(lower_symbol(input.symbol)) == w);
  });
}

// A head of the asked phrase made only of the words of inputs the question gives values to
// asks for what it gives: any result read would answer a question not asked. A head with
// other words ("parallel PID gains", "s-plane pole") names more than a given value; a notation
// ("percent overshoot" of a given overshoot) names none.
void check_given_input_asked(Binding& b, const NounPhrase& phrase) {
  const std::vector<std::string>& head = phrase.head;
  const core::OutputSpec* output = target_output(b);
  // A result's symbol written in the question says what is asked ("Kp Ki Kd to Ti Td"), as an
  // arrow does.
  const bool writes_result = std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                                         [&](const core::OutputSpec& o) { return writes_symbol(b, o); });
  if (output == nullptr || writes_result || writes_an_arrow(b.tokens)) return;
  WordSet asked;
  for (const std::string& word : head)
    if (!names_a_notation(words::normalise_word(word))) add_label_word(asked, word);
  if (asked.empty() || !std::all_of(asked.begin(), asked.end(),
                                    [&](const std::string& w) { return is_word_of_given_input(b, w); }))
    return;
  const std::size_t result_named = shared_words(asked, output_words(*output));
  for (const core::InputSpec& input : b.procedure.inputs)
    if (is_given(b, input) && head_names_input(b, head, asked, input, result_named)) {
      b.doubt(fill("the asked quantity is the input {}, which the question gives", {input.symbol}));
      return;
    }
}

WordSet named_words(const Binding& b) {
  WordSet words;
  insert_content_words(words, b.procedure.name);
  for (const core::OutputSpec& output : b.procedure.outputs) {
    insert_content_words(words, output.meaning);
    words.insert(words::normalise_word(lower_symbol(output.symbol)));
    // The pieces of its symbol too: "the range of K" names K_min and K_max.
    for (std::string& piece : symbol_piece_words(output.symbol)) words.insert(std::move(piece));
  }
  for (const core::InputSpec& input : b.procedure.inputs) {
    for (const std::string& w : input_words(input)) words.insert(w);
    // Its choices are its words too: "for a ramp input" writes the test input's value.
    for (const std::string& choice : input.choices) insert_content_words(words, choice);
  }
  for (const std::string& keyword : b.procedure.keywords) insert_content_words(words, keyword);
  return words;
}

void check_complement(Binding& b, const std::vector<std::string>& complement) {
  if (complement.empty()) return;
  const WordSet words = named_words(b);
  // A choice's adjective writes that choice ("for a parabolic input").
  for (const std::string& word : complement)
    for (const std::string& piece : split_normalise(word, '-')) {
      if (!is_label_word(piece) || words.contains(piece) || writes_a_choice(b.procedure, piece) ||
          names_swept_loop(b.procedure, piece))
        continue;
      b.doubt(fill("the question asks about a result of '{}', which this capability does not name", {piece}));
      return;
    }
}

}  // namespace

// The question writes every word of the capability's name, of one of its keywords, of a
// documented question's opening or of its key's abbreviation, each in any of its forms ("use the
// bilinear transform on ...", "where does the s-plane pole ... map in the z-plane", "tune a PI
// controller with SIMC", "use the Jury test on ...", "discretize ... using forward Euler").
bool writes_a_name(const Binding& b) {
  const auto all_written = [&](const std::vector<std::string>& words) {
    return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
      return holds_word_form(b.question_words, w);
    });
  };
  const auto written = [&](const std::string& text) {
    return all_written(label_word_pieces(text_word_pieces(text)));
  };
  const auto opening_written = [&](const std::string& question) {
    const std::size_t colon = question.find(':');
    return colon != std::string::npos && written(question.substr(0, colon));
  };
  return written(b.procedure.name) ||
         std::any_of(b.procedure.keywords.begin(), b.procedure.keywords.end(), written) ||
         std::any_of(b.procedure.questions.begin(), b.procedure.questions.end(), opening_written) ||
         all_written(key_abbreviation(b.procedure)) ||
         !written_symbol_keywords(b.procedure, b.tokens).empty();
}

void read_target(Binding& b) {
  // A question that asks for the capability by one of its names asks for what it computes, in
  // the words of its name rather than of the result's ("LQR gain" of the optimal gain).
  const bool by_name = asks_by_its_name(b.pack, b.procedure, b.tokens, b.used) ||
                       !written_symbol_keywords(b.procedure, b.tokens).empty();
  b.reading.target = read_asked_result(b.pack, b.procedure, b.tokens, b.used);
  // Named in its own words and given every value, the capability answers what it computes: no
  // word of the question would change that answer, nor leave a result's qualifier unsaid ("the
  // Ziegler-Nichols PI settings"). Named by every word of one of its names, it is asked for what
  // it computes whatever values are missing ("discretize ... with the bilinear transform at T =
  // 0.1 s"), unless a value is left unread: that value may be what the words name (the percent
  // overshoot written as a value of the page that takes it).
  const bool every_value = b.reading.needs.empty() && b.reading.unread == 0;
  const bool own_words = every_value && asks_in_its_own_words(b.pack, b.procedure, b.tokens, b.used);
  // Without an asked phrase, a question that writes one of the names whole and every value asks
  // for what the capability computes ("Use Cohen-Coon to tune a PI controller for ..."): its
  // primary result needs no qualifier of the words.
  const bool named_whole = every_value && asked_phrase_words(b.tokens, b.used).empty() && writes_a_name(b);
  if (!b.reading.target && (own_words || (b.reading.unread == 0 && writes_a_name(b))))
    b.reading.target = primary_result(b.procedure);
  if (!b.reading.target) {
    b.doubt("the question does not name a result this capability gives");
    return;
  }
  const bool primary_named_whole = named_whole && b.reading.target == primary_result(b.procedure);
  if (const core::OutputSpec* output = target_output(b);
      output != nullptr && !by_name && !own_words && !primary_named_whole)
    check_unsaid_qualifier(b, *output);
}

void read_asked_phrase(Binding& b) {
  const NounPhrase phrase = without_object(b.pack, asked_noun_phrase(b.tokens, b.used));
  // A question without an asked phrase whose words still name one result ("is the pair ...
  // controllable?", "use the final value theorem on ...") says what it asks for.
  if (phrase.head.empty() && !b.reading.target)
    b.doubt("the question does not say which quantity it asks for");
  WordSet asked;
  for (const std::string& word : phrase.head) add_label_word(asked, word);
  for (const std::string& word : phrase.complement) add_label_word(asked, word);
  if (b.reading.target) b.reading.fit = fit_and_input_doubt(b, asked);
  // A keyword written with marks ("||G||∞") names the capability as its name does.
  if (!asks_by_its_name(b.pack, b.procedure, b.tokens, b.used) &&
      written_symbol_keywords(b.procedure, b.tokens).empty())
    check_head_words(b, phrase.head);
  check_given_input_asked(b, phrase);
  check_complement(b, phrase.complement);
  check_quantity_qualifiers(b);
  check_asked_plane(b);
  check_asked_function_value(b);
}

}  // namespace ob::ask
