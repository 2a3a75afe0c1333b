#include "ask/asked_result.h"

#include <algorithm>
#include <vector>

#include "ask/function_notation.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/symbol_spelling.h"
#include "ask/text_memo.h"
#include "ask/value_context.h"
#include "search/index_building.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The texts that the names a capability goes by are made of, run together.
std::string own_name_texts(const core::ProcedureSpec& procedure) {
  std::string texts = procedure.key;
  for (const std::string& keyword : procedure.keywords) (texts += '\n') += keyword;
  texts += '\t';
  for (const core::InputSpec& input : procedure.inputs) (texts += '\n') += input.symbol;
  return texts;
}

// The words of a result's meaning and its symbol, the adjective a symbol in "-bility" is asked by
// ("stable" of stability), and the noun in "-bility" of a symbol in "-ble".
WordSet meaning_set(const core::OutputSpec& output) {
  const SharedWords words = text_content_words(output.meaning);
  WordSet set(words->begin(), words->end());
  const std::string symbol = text::to_lower_full(output.symbol);
  set.insert(words::normalise_word(symbol));
  if (const std::string joined = joined_symbol_word(output.symbol); !joined.empty()) set.insert(joined);
  if (const std::string adjective = ble_adjective(symbol); !adjective.empty())
    set.insert(words::normalise_word(adjective));
  // And the other way: "stability" asks for a result named "stable".
  if (symbol.size() > 3 && symbol.ends_with("ble"))
    set.insert(words::normalise_word(symbol.substr(0, symbol.size() - 3) + "bility"));
  return set;
}

WordSet output_word_set(const core::OutputSpec& output) {
  WordSet set = meaning_set(output);
  for (std::string& word : symbol_piece_words(output.symbol)) set.insert(std::move(word));
  return set;
}

std::optional<std::string> key_word(const std::vector<std::string>& asked) {
  if (asked.size() == 1) return asked[0];
  for (auto word = asked.rbegin(); word != asked.rend(); ++word)
    if (text::code_point_count(*word) >= 2) return *word;
  return std::nullopt;
}

// In any of the word's forms ("encircled" heads "encircle -1").
bool headed_by(const std::string& text, const std::string& key) {
  const SharedTokens tokens = text_tokens(text);
  const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
  return !phrase.head.empty() && holds_word_form(WordSet{words::normalise_word(phrase.head.back())}, key);
}

// A key word that heads the capability's name, or one of its keywords without naming one of its
// inputs ("settings" of "controller settings", "sum" of "sum of transfer functions", but not
// "pole" of "z-plane pole to the s-plane", which takes the pole), asks for what it computes.
std::optional<std::string> by_capability_name(const core::ProcedureSpec& procedure, const std::string& key) {
  const auto names_an_input = [&](const core::InputSpec& input) { return input_words(input).contains(key); };
  const auto heads_a_keyword = [&](const std::string& keyword) { return headed_by(keyword, key); };
  const bool named = headed_by(procedure.name, key) ||
                     (std::none_of(procedure.inputs.begin(), procedure.inputs.end(), names_an_input) &&
                      std::any_of(procedure.keywords.begin(), procedure.keywords.end(), heads_a_keyword));
  return named ? primary_result(procedure) : std::nullopt;
}

std::vector<std::string> asked_label_words(const core::Pack& pack, std::span<const Token> tokens,
                                           const TakenTokens& taken) {
  const NounPhrase phrase = without_object(pack, asked_noun_phrase(tokens, taken));
  std::vector<std::string> words = label_word_pieces(phrase.head);
  for (std::string& word : label_word_pieces(phrase.complement)) words.push_back(std::move(word));
  return words;
}

// Of outputs that the asked head words fit equally well, the one that the phrase's complement
// singles out ("magnitude in dB"); nothing when it singles out none.
const std::string* by_complement(const core::ProcedureSpec& procedure,
                                 const std::vector<const std::string*>& tied,
                                 const std::vector<std::string>& complement) {
  const std::string* best = nullptr;
  std::size_t most = 0;
  bool unique = false;
  for (const std::string* symbol : tied) {
    const WordSet words = output_word_set(*core::find_output(procedure, *symbol));
    const auto count = static_cast<std::size_t>(std::count_if(
        complement.begin(), complement.end(), [&](const std::string& w) { return words.contains(w); }));
    if (count > most) {
      best = symbol;
      most = count;
      unique = true;
    } else if (count == most) {
      unique = false;
    }
  }
  return unique ? best : nullptr;
}

// The percentages the tokens write, each as its tokens' texts run together ("0-100%", "2%").
std::vector<std::string> written_percentages(std::span<const Token> tokens) {
  std::vector<std::string> percentages;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].text != "%") continue;
    std::size_t from = i;
    while (from > 0 && (tokens[from - 1].kind == TokenKind::Number || tokens[from - 1].text == "-")) --from;
    if (from == i) continue;
    std::string text;
    for (std::size_t k = from; k <= i; ++k) text += tokens[k].text;
    percentages.push_back(std::move(text));
  }
  return percentages;
}

// Of outputs that the asked words fit equally well, the one whose meaning writes a percentage
// that the question writes ("0-100% rise time" of the 0-100 % and 10-90 % rise times); nothing
// when none or several do.
const std::string* by_percentage(const core::ProcedureSpec& procedure,
                                 const std::vector<const std::string*>& tied,
                                 const std::vector<std::string>& percentages) {
  const std::string* found = nullptr;
  for (const std::string* symbol : tied) {
    const std::vector<std::string> own =
        written_percentages(*text_tokens(core::find_output(procedure, *symbol)->meaning));
    const bool written = std::any_of(own.begin(), own.end(), [&](const std::string& p) {
      return std::find(percentages.begin(), percentages.end(), p) != percentages.end();
    });
    if (!written) continue;
    if (found != nullptr) return nullptr;
    found = symbol;
  }
  return found;
}

std::optional<std::string> by_key_word(const core::ProcedureSpec& procedure,
                                       const std::vector<std::string>& asked,
                                       const std::vector<std::string>& complement, const std::string& key,
                                       const std::vector<std::string>& percentages) {
  std::vector<std::size_t> named = outputs_naming_word(procedure.outputs, key);
  if (named.empty())
    for (std::size_t o = 0; o < procedure.outputs.size(); ++o) named.push_back(o);
  std::vector<std::pair<std::size_t, const std::string*>> counts;
  for (const std::size_t o : named) {
    const WordSet words = output_word_set(procedure.outputs[o]);
    if (!words.contains(key)) continue;
    const auto count = static_cast<std::size_t>(
        std::count_if(asked.begin(), asked.end(), [&](const std::string& w) { return words.contains(w); }));
    counts.emplace_back(count, &procedure.outputs[o].symbol);
  }
  if (counts.empty()) return by_capability_name(procedure, key);
  std::size_t most = 0;
  for (const auto& entry : counts) most = std::max(most, entry.first);
  std::vector<const std::string*> tied;
  for (const auto& [count, symbol] : counts)
    if (count == most) tied.push_back(symbol);
  if (tied.size() == 1) return *tied.front();
  // Outputs that the asked words fit equally well are one quantity written two ways ("gain
  // margin" and "gain margin in dB") or results named alike ("the overshoot" of percent overshoot
  // and overshoot as a fraction): the complement's words decide, then the capability's primary
  // result, then the first of them as the pack declares them. A percentage the question writes
  // names one of them before any of those.
  if (const std::string* chosen = by_percentage(procedure, tied, percentages)) return *chosen;
  if (const std::string* chosen = by_complement(procedure, tied, complement)) return *chosen;
  for (const std::string* symbol : tied)
    if (*symbol == procedure.primary) return *symbol;
  return *tied.front();
}

std::optional<std::string> by_asked_span(const core::ProcedureSpec& procedure,
                                         std::span<const Token> tokens) {
  const auto [start, end] = find_intent_span(tokens);
  WordSet span_words;
  for (std::size_t i = start; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string w = tokens[i].lower;
    std::erase(w, '\'');
    w = words::normalise_word(w);
    // A list noun before "of" counts or collects what follows ("number of asymptotes"): a result
    // may be that count.
    const bool counts = i + 1 < end && tokens[i + 1].lower == "of";
    if (!words::is_stop_word(w) && (counts || !is_list_noun(w))) span_words.insert(std::move(w));
  }
  if (procedure.outputs.empty()) return std::nullopt;
  // The adjective of a result in "-bility" names that result ("is it stable", "gives stable
  // poles" ask for the stability).
  const auto adjective_written = [&](const core::OutputSpec& output) {
    const std::string adjective = ble_adjective(text::to_lower_full(output.symbol));
    return !adjective.empty() && span_words.contains(words::normalise_word(adjective));
  };
  if (std::count_if(procedure.outputs.begin(), procedure.outputs.end(), adjective_written) == 1)
    return std::find_if(procedure.outputs.begin(), procedure.outputs.end(), adjective_written)->symbol;
  std::vector<std::size_t> counts;
  for (const core::OutputSpec& output : procedure.outputs) {
    const WordSet meaning = meaning_set(output);
    counts.push_back(static_cast<std::size_t>(std::count_if(
        span_words.begin(), span_words.end(), [&](const std::string& w) { return meaning.contains(w); })));
  }
  if (counts.size() == 1) return counts[0] > 0 ? std::optional(procedure.outputs[0].symbol) : std::nullopt;
  std::vector<std::size_t> order(counts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  if (counts[order[0]] > 0 && counts[order[0]] > counts[order[1]]) return procedure.outputs[order[0]].symbol;
  return std::nullopt;
}

// A function's argument written with its value against the name ("y(t=0.4)", "y(t = 2)"): the
// function at that point.
bool argument_with_value(std::span<const Token> tokens, std::size_t i, std::size_t end) {
  return i + 3 < end && tokens[i + 1].text == "(" && !tokens[i + 1].space_before &&
         tokens[i + 2].kind == TokenKind::Word && tokens[i + 3].text == "=";
}

// A result asked for by its symbol written as a function in the asked span ("y(t) at t = 2" asks
// for y, not for the error K - y(t); "y(t=0.4)" for y at that time).
std::optional<std::string> result_written_as_function(const core::ProcedureSpec& procedure,
                                                      std::span<const Token> tokens) {
  const auto [start, end] = find_intent_span(tokens);
  for (std::size_t i = start; i < end; ++i) {
    if (function_notation_end(tokens, i) == i && !argument_with_value(tokens, i, end)) continue;
    if (const core::OutputSpec* output = core::find_output(procedure, tokens[i].text)) return output->symbol;
  }
  return std::nullopt;
}

// A function's magnitude written between bars in the asked span ("|G(jω)| and phase") asks for
// the capability's magnitude, in decibels when "in dB" follows it and the capability gives one.
std::optional<std::string> magnitude_written_between_bars(const core::ProcedureSpec& procedure,
                                                          std::span<const Token> tokens) {
  constexpr std::size_t kMaxArgumentTokens = 3;
  const auto text_at = [&](std::size_t k) {
    return k < tokens.size() ? std::string_view(tokens[k].lower) : "";
  };
  const auto [start, end] = find_intent_span(tokens);
  for (std::size_t i = start; i + 3 < end; ++i) {
    // A one-letter name against its bracket, then the closing bar ("|G(jω)|"), or against the bar
    // itself ("|G| in dB").
    const bool letter = tokens[i + 1].kind == TokenKind::Word &&
                        text::code_point_count(tokens[i + 1].text) == 1 && !tokens[i + 2].space_before;
    const bool bare = text_at(i + 2) == "|";
    const bool named = letter && (bare || text_at(i + 2) == "(" || tokens[i + 2].kind == TokenKind::Group);
    if (tokens[i].text != "|" || !named) continue;
    std::size_t close = bare ? i + 2 : i + 3;
    while (close < end && close <= i + 3 + kMaxArgumentTokens && text_at(close) != "|") ++close;
    if (text_at(close) != "|") continue;
    const core::OutputSpec* magnitude = core::find_output(procedure, "magnitude");
    if (magnitude == nullptr) return std::nullopt;
    const bool decibels =
        (text_at(close + 1) == "in" && text_at(close + 2) == "db") || text_at(close + 1) == "db";
    return decibels && core::find_output(procedure, "magnitude_db") != nullptr ? "magnitude_db"
                                                                               : magnitude->symbol;
  }
  return std::nullopt;
}

// An arrow points from the values given to the results wanted ("x1 = 12, xn = 3.5, n = 3 ->
// zeta", "... -> z, p" of the lag's zero and pole): the first result whose symbol, or letter in the
// page's notation, is written after the last arrow is the one asked for.
std::optional<std::string> result_after_arrow(const core::ProcedureSpec& procedure,
                                              std::span<const Token> tokens) {
  std::size_t t = tokens.size();
  while (t > 0 && !is_arrow(tokens, t - 1)) --t;
  for (; t > 0 && t < tokens.size(); ++t) {
    if (const core::OutputSpec* output = core::find_output(procedure, tokens[t].text)) return output->symbol;
    // Or with Greek letters, without its "_" ("τcl" of tau_cl).
    for (const core::OutputSpec& output : procedure.outputs)
      if (names_symbol(output.symbol, tokens[t].lower)) return output.symbol;
    if (const core::OutputSpec* output = result_by_letter(procedure, tokens[t].lower)) return output->symbol;
  }
  return std::nullopt;
}

// "in dB" after the asked result asks for the same result in decibels when the capability gives
// one ("Hinf norm in dB" is hinf_db, "magnitude in dB" magnitude_db).
std::string in_decibels_if_asked(const core::ProcedureSpec& procedure, const std::string& symbol,
                                 const std::vector<std::string>& complement) {
  const bool asked = std::find(complement.begin(), complement.end(), "db") != complement.end();
  return asked && core::find_output(procedure, symbol + "_db") != nullptr ? symbol + "_db" : symbol;
}

// The head words of the noun phrase a keyword opens with ("direction" of "direction of the
// branches for large K"), not those of what the keyword goes on to say about it.
std::vector<std::string> keyword_head_words(const std::string& keyword) {
  const SharedTokens tokens = text_tokens(keyword);
  return label_word_pieces(read_noun_phrase(*tokens, 0, tokens->size()).head);
}

}  // namespace

std::optional<std::string> primary_result(const core::ProcedureSpec& procedure) {
  if (core::find_output(procedure, procedure.primary) != nullptr) return procedure.primary;
  if (procedure.outputs.size() == 1) return procedure.outputs[0].symbol;
  return std::nullopt;
}

bool asks_in_its_own_words(const core::Pack& pack, const core::ProcedureSpec& procedure,
                           std::span<const Token> tokens, const TakenTokens& taken) {
  const std::vector<std::string> asked = asked_label_words(pack, tokens, taken);
  if (asked.empty()) return false;
  WordSet own = *own_name_words(procedure);
  for (const std::string& text : {procedure.name, procedure.topic})
    for (const std::string& word : *text_content_words(text)) own.insert(word);
  // A choice written in the asked phrase ("Cohen-Coon PI") says which one to compute.
  for (const core::InputSpec& input : procedure.inputs)
    for (const std::string& choice : input.choices)
      for (std::string& word : label_word_pieces(text_word_pieces(choice))) own.insert(std::move(word));
  // A word joined by hyphens is its pieces, which the asked words hold too ("closed-loop" of the
  // keyword "Ziegler-Nichols closed-loop method", "P-only" of the choice P); a verb is one word
  // with its noun ("tune" of tuning).
  const bool own_words = std::all_of(asked.begin(), asked.end(), [&](const std::string& w) {
    return holds_word_form(own, w) || w.find('-') != std::string::npos;
  });
  if (!own_words) return false;
  // One of them at least heads a name: a word a keyword writes further on names nothing alone
  // ("large" of "direction of the branches for large K" asks for no asymptote).
  own.clear();
  for (const std::string& keyword : search::worded_keywords(procedure))
    for (std::string& word : keyword_head_words(keyword)) own.insert(std::move(word));
  for (std::string& word : key_abbreviation(procedure)) own.insert(std::move(word));
  for (const std::string& text : {procedure.name, procedure.topic})
    for (const std::string& word : *text_content_words(text)) own.insert(word);
  for (const core::InputSpec& input : procedure.inputs)
    for (const std::string& choice : input.choices)
      for (std::string& word : label_word_pieces(text_word_pieces(choice))) own.insert(std::move(word));
  return std::any_of(asked.begin(), asked.end(), [&](const std::string& w) {
    return holds_word_form(own, w) || w.find('-') != std::string::npos;
  });
}

std::vector<std::string> name_head_words(const std::string& name) {
  std::string outside;
  int depth = 0;
  for (const char c : name) {
    depth += (c == '(') - (c == ')');
    if (depth == 0 && c != ')') outside += c;
  }
  const SharedTokens tokens = text_tokens(outside);
  std::vector<std::string> head = label_word_pieces(read_noun_phrase(*tokens, 0, tokens->size()).head);
  // A qualifier the noun phrase reader passes over as a filler is the name's own when the name
  // opens with it ("exact" of "Exact settling time ...": it tells the page from the settling time by
  // the rule).
  if (!tokens->empty() && (*tokens)[0].kind == words::TokenKind::Word && is_reader_word((*tokens)[0].lower)) {
    const std::vector<std::string> first = label_word_pieces(std::vector<std::string>{(*tokens)[0].lower});
    head.insert(head.begin(), first.begin(), first.end());
  }
  return head;
}

std::vector<std::string> key_abbreviation(const core::ProcedureSpec& procedure) {
  std::vector<std::string> pieces = symbol_piece_words(procedure.key);
  if (!pieces.empty()) pieces.erase(pieces.begin());
  return label_word_pieces(pieces);
}

std::shared_ptr<const WordSet> own_name_words(const core::ProcedureSpec& procedure) {
  thread_local TextMemo<WordSet> memo;
  return remembered(memo, own_name_texts(procedure), [&](const std::string&) {
    const std::vector<std::string> key = key_abbreviation(procedure);
    WordSet words(key.begin(), key.end());
    // A single letter of a keyword ("s" of "evaluate G(s) at s") tells nothing apart.
    for (const std::string& keyword : search::worded_keywords(procedure))
      for (std::string& word : label_word_pieces(text_word_pieces(keyword)))
        if (text::code_point_count(word) >= 2) words.insert(std::move(word));
    return words;
  });
}

bool asks_by_its_name(const core::Pack& pack, const core::ProcedureSpec& procedure,
                      std::span<const Token> tokens, const TakenTokens& taken) {
  const std::vector<std::string> asked = asked_label_words(pack, tokens, taken);
  if (asked.empty()) return false;
  if (asked == key_abbreviation(procedure)) return true;
  const auto names = [&](const std::string& text) {
    return asked_label_words(pack, *text_tokens(text), {}) == asked;
  };
  return std::any_of(procedure.questions.begin(), procedure.questions.end(), names) ||
         std::any_of(procedure.keywords.begin(), procedure.keywords.end(), names);
}

std::optional<std::string> read_asked_result(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                             std::span<const Token> tokens, const TakenTokens& taken) {
  const std::vector<std::string> head = asked_phrase_words(tokens, taken);
  const std::vector<std::string> asked = label_word_pieces(head);
  const std::optional<std::string> key = key_word(asked);
  const std::vector<std::string> complement =
      label_word_pieces(without_object(pack, asked_noun_phrase(tokens, taken)).complement);
  if (std::optional<std::string> arrow = result_after_arrow(procedure, tokens)) return arrow;
  if (std::optional<std::string> function = result_written_as_function(procedure, tokens)) return function;
  if (std::optional<std::string> magnitude = magnitude_written_between_bars(procedure, tokens))
    return magnitude;
  std::optional<std::string> found =
      key ? by_key_word(procedure, asked, complement, *key, written_percentages(tokens))
          : by_asked_span(procedure, tokens);
  // Asked for by one of its names and for no result of its own, the capability is asked for
  // what it computes.
  if (!found && asks_by_its_name(pack, procedure, tokens, taken)) found = primary_result(procedure);
  return found ? in_decibels_if_asked(procedure, *found, complement) : found;
}

const core::OutputSpec* result_by_letter(const core::ProcedureSpec& procedure, std::string_view letter) {
  if (text::code_point_count(letter) != 1) return nullptr;
  const auto writes_letter = [&](const core::OutputSpec& output) {
    const SharedTokens tokens = text_tokens(output.meaning);
    return std::any_of(tokens->begin(), tokens->end(), [&](const Token& token) {
      return token.kind == TokenKind::Word && token.lower == letter;
    });
  };
  if (std::none_of(procedure.outputs.begin(), procedure.outputs.end(), writes_letter)) return nullptr;
  const core::OutputSpec* found = nullptr;
  for (const core::OutputSpec& output : procedure.outputs) {
    const std::string symbol = text::to_lower_full(output.symbol);
    if (symbol.size() < 2 || !symbol.starts_with(letter) ||
        !std::all_of(symbol.begin(), symbol.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      continue;
    if (found != nullptr) return nullptr;
    found = &output;
  }
  return found;
}

bool names_a_percent_result(const core::ProcedureSpec& procedure, std::string_view word) {
  if (word != "percent" && word != "percentage") return false;
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [](const core::OutputSpec& output) {
    return output.meaning.find("percent") != std::string::npos ||
           output.meaning.find("(%)") != std::string::npos;
  });
}

bool is_arrow(std::span<const Token> tokens, std::size_t t) {
  if (tokens[t].text == "\u2192") return true;
  return tokens[t].text == ">" && t > 0 && tokens[t - 1].text == "-" && !tokens[t].space_before;
}

bool writes_an_arrow(std::span<const Token> tokens) {
  for (std::size_t t = 0; t < tokens.size(); ++t)
    if (is_arrow(tokens, t)) return true;
  return false;
}

}  // namespace ob::ask
