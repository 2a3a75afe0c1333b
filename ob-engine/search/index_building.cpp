#include "search/index_building.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "search/direction.h"
#include "search/domain_twins.h"
#include "search/typed_values.h"
#include "search/word_stem.h"
#include "search/word_units.h"
#include "text/unicode_text.h"
#include "words/tokenizer.h"
#include "words/word_normal_form.h"

namespace ob::search {
namespace {

using Texts = std::vector<std::string>;

// "state_space" reads "state space".
std::string spaced(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

void add_term_group(std::vector<TermGroup>& groups, float weight, const Texts& texts) {
  TermGroup group{weight, {}};
  for (const std::string& text : texts)
    for (std::string& word : words::content_words(text)) group.words.insert(std::move(word));
  groups.push_back(std::move(group));
}

void add_phrase_group(std::vector<TermGroup>& groups, float weight, const Texts& texts) {
  TermGroup group{weight, {}};
  for (const std::string& text : texts)
    for (std::string& phrase : phrases_of(text_units(text))) group.words.insert(std::move(phrase));
  groups.push_back(std::move(group));
}

Texts joined(std::initializer_list<const Texts*> lists) {
  Texts out;
  for (const Texts* list : lists) out.insert(out.end(), list->begin(), list->end());
  return out;
}

// The source texts of one term group and its weight.
struct GroupSource {
  float weight;
  Texts texts;
};

struct EntryTexts {
  std::string key;
  std::string name;
  Texts keywords;
  std::string topic;
  std::string summary;
  std::string kind;
  std::vector<GroupSource> groups;  // in group order, empty groups included
  Texts sentences;
};

// The key without the model's prefix, with blanks for its underscores ("ctrl_dc_gain": "dc gain").
std::string key_abbreviation(std::string_view key) {
  const std::size_t prefix = key.find('_');
  return spaced(prefix == std::string_view::npos ? key : key.substr(prefix + 1));
}

CapabilityEntry make_entry(EntryTexts texts) {
  CapabilityEntry entry{.key = std::move(texts.key),
                        .name = std::move(texts.name),
                        .topic = std::move(texts.topic),
                        .sentences = std::move(texts.sentences),
                        .summary = std::move(texts.summary),
                        .kind = std::move(texts.kind)};
  for (const GroupSource& group : texts.groups) {
    add_term_group(entry.term_groups, group.weight, group.texts);
    add_phrase_group(entry.phrase_groups, group.weight, group.texts);
  }
  for (const std::string& keyword : texts.keywords)
    if (!written_in_words(keyword))
      entry.formula_names.emplace_back(compact_text(keyword), formula_units(keyword).size());
  return entry;
}

CapabilityEntry relation_entry(const core::RelationSpec& relation) {
  Texts symbols;
  for (const core::SymbolSpec& symbol : relation.symbols)
    symbols.push_back(symbol.desc + " " + spaced(symbol.kind));
  const Texts equation = {relation.equation};
  return make_entry({.key = relation.key,
                     .name = relation.name,
                     .keywords = {},
                     .topic = relation.family.empty() ? "formulas" : spaced(relation.family),
                     .summary = relation.equation,
                     .kind = "formula",
                     .groups = {{4.0F, {relation.name}},
                                {3.5F, {spaced(relation.key)}},
                                {2.0F, {spaced(relation.family)}},
                                {1.5F, symbols},
                                {1.0F, relation.examples},
                                {0.7F, relation.assumptions}},
                     .sentences = joined({&relation.examples, &equation})});
}

// A symbol as a query word reads it ("Ti" is "ti"), and as engineers also write it: without its
// underscores ("w_m" as "wm") and without the unit it ends in ("phi_max_deg" as "phi_max").
void add_symbol_words(std::string_view symbol, WordSet& words) {
  const std::string word = words::normalise_word(text::to_lower_full(symbol));
  words.insert(word);
  std::string joined = word;
  std::erase(joined, '_');
  words.insert(std::move(joined));
  for (const std::string_view unit : {"_deg", "_db"})
    if (word.size() > unit.size() && word.ends_with(unit))
      words.insert(word.substr(0, word.size() - unit.size()));
}

Texts typed_whole_texts(const Texts& texts) {
  Texts out;
  for (const std::string& text : texts) out.push_back(typed_whole(text));
  return out;
}

// The normal forms of the pieces of the words that a text joins with "-" ("s-plane": "s",
// "plane"); a minus sign before a word ("e^{-zeta wn t}") joins nothing.
WordSet joined_word_pieces(std::string_view text) {
  WordSet pieces;
  for (const std::string& word : text_words(text))
    if (word.find('-') != std::string::npos)
      for (const std::string_view piece : words::word_pieces(word, "-"))
        pieces.insert(words::normalise_word(piece));
  return pieces;
}

// The words of the name a meaning gives its quantity: outside parentheses and before its unit or
// what ",", ";" or ":" adds ("integral (reset) time in seconds" names the integral time). Words of
// four letters or more, whole: a joined word ("s-plane") or a letter names a place of both sides
// of a conversion. The capability's own symbols ("DC gain z/p = beta" of a design taking beta) are
// read by the symbol rule alone, whichever meaning writes them.
std::vector<std::string> quantity_name_words(std::string_view meaning, const WordSet& own_symbols) {
  std::string name;
  int depth = 0;
  for (const char c : meaning) {
    depth += (c == '(') - (c == ')');
    if (depth == 0 && c != ')') name += c;
  }
  const std::size_t end = std::min(name.find(" in "), name.find_first_of(",;:"));
  std::vector<std::string> words = words::content_words(std::string_view(name).substr(0, end));
  const WordSet joined = joined_word_pieces(name);
  std::erase_if(words, [&](const std::string& w) {
    return w.size() < 4 || w.find_first_of("-_") != std::string::npos || joined.contains(w) ||
           own_symbols.contains(w);
  });
  return words;
}

// The functions and constants a formula writes ("pi/(wn sqrt(1 - zeta^2))"): a keyword written only
// with them and the inputs' symbols is a formula, whose words are no names of the capability (the
// question reader would read "sqrt" and "pi" as naming it).
constexpr std::string_view kFormulaFunctions[] = {"sqrt", "exp",  "ln",   "log",  "log10", "sin", "cos",
                                                  "tan",  "asin", "acos", "atan", "pi",    "e"};

// Whether the text writes the word with no letter against it ("sqrt" of "wn sqrt(1 - zeta^2)").
bool writes_word(std::string_view text, std::string_view word) {
  const std::string lower = text::to_lower_full(text);
  const auto letter = [&](std::size_t at) {
    return at < lower.size() && lower[at] >= 'a' && lower[at] <= 'z';
  };
  for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
    if ((at == 0 || !letter(at - 1)) && !letter(at + word.size())) return true;
  return false;
}

// The functions and constants that the formula keywords write, as one text: the capability holds
// them as it holds the words of its keywords, so that the page whose formula a query types holds
// all of its words.
std::string formula_function_words(const core::ProcedureSpec& procedure) {
  const std::vector<std::string> worded = worded_keywords(procedure);
  std::string text;
  for (const std::string& keyword : procedure.keywords) {
    if (std::find(worded.begin(), worded.end(), keyword) != worded.end()) continue;
    for (const std::string_view function : kFormulaFunctions)
      if (writes_word(keyword, function)) text += std::string(function) + " ";
  }
  return text;
}

// The domain the name says; a page that its name leaves unsaid has the one its keywords say, unless
// it converts between the domains ("Tustin (bilinear) discretization" writes "digital filter").
Domain own_domain(const core::ProcedureSpec& procedure) {
  const Domain named = named_domain(procedure.name);
  if (named != Domain::Unsaid || procedure.topic.starts_with("discretization")) return named;
  std::string keywords;
  for (const std::string& keyword : procedure.keywords) keywords += keyword + "\n";
  return named_domain(keywords);
}

void add_letter(const std::string& symbol, std::string& letters) {
  if (symbol.size() == 1 && std::isalpha(static_cast<unsigned char>(symbol.front())) != 0) letters += symbol;
}

Texts keyword_texts(const core::ProcedureSpec& procedure) {
  Texts texts = worded_keywords(procedure);
  texts.push_back(formula_function_words(procedure));
  return texts;
}

CapabilityEntry procedure_entry(const core::ProcedureSpec& procedure) {
  Texts meanings;
  for (const core::InputSpec& input : procedure.inputs) meanings.push_back(input.meaning);
  for (const core::OutputSpec& output : procedure.outputs) meanings.push_back(output.meaning);
  const Texts method = {procedure.method};
  const Texts phrasings = joined({&procedure.templates, &procedure.questions});
  CapabilityEntry entry = make_entry({.key = procedure.key,
                                      .name = procedure.name,
                                      .keywords = procedure.keywords,
                                      .topic = procedure.topic.empty() ? "other" : spaced(procedure.topic),
                                      .summary = procedure.method,
                                      .kind = "procedure",
                                      .groups = {{4.0F, {procedure.name}},
                                                 {3.5F, {spaced(procedure.key)}},
                                                 {3.0F, keyword_texts(procedure)},
                                                 {2.0F, {spaced(procedure.topic)}},
                                                 {1.5F, meanings},
                                                 {1.0F, phrasings},
                                                 {0.7F, method}},
                                      .sentences = joined({&phrasings, &method})});
  entry.other_names = typed_whole_texts(procedure.keywords);
  entry.domain = own_domain(procedure);
  for (const core::InputSpec& input : procedure.inputs) {
    add_symbol_words(input.symbol, entry.takes);
    add_letter(input.symbol, entry.letters);
  }
  for (const core::OutputSpec& output : procedure.outputs) {
    add_symbol_words(output.symbol, entry.gives);
    add_letter(output.symbol, entry.letters);
  }
  WordSet own_symbols = entry.takes;
  own_symbols.insert(entry.gives.begin(), entry.gives.end());
  for (const core::InputSpec& input : procedure.inputs)
    for (std::string& word : quantity_name_words(input.meaning, own_symbols))
      entry.takes_named.insert(std::move(word));
  for (const core::OutputSpec& output : procedure.outputs)
    for (std::string& word : quantity_name_words(output.meaning, own_symbols))
      entry.gives_named.insert(std::move(word));
  return entry;
}

// ln(N / df + 1): the quotient and the sum in single precision, the logarithm in double.
float word_weight_for(std::size_t entries, std::size_t df) {
  const float ratio = static_cast<float>(entries) / static_cast<float>(df);
  const float shifted = ratio + 1.0F;
  return static_cast<float>(std::log(static_cast<double>(shifted)));
}

// Each term's weight from the number of capabilities holding it, and the table's vocabulary.
void weigh_terms(const std::vector<CapabilityEntry>& entries, std::vector<TermGroup> CapabilityEntry::*groups,
                 std::unordered_map<std::string, float>& weights, std::vector<std::string>& vocabulary) {
  std::unordered_map<std::string, std::size_t> document_frequency;
  for (const CapabilityEntry& entry : entries) {
    WordSet seen;
    for (const TermGroup& group : entry.*groups)
      for (const std::string& term : group.words)
        if (seen.insert(term).second) ++document_frequency[term];
  }
  const std::size_t n = std::max<std::size_t>(entries.size(), 1);
  for (const auto& [term, df] : document_frequency) {
    weights.emplace(term, word_weight_for(n, df));
    vocabulary.push_back(term);
  }
  std::sort(vocabulary.begin(), vocabulary.end());
}

std::vector<std::string> distinct_content_words(std::string_view text) {
  std::vector<std::string> words = words::content_words(text);
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// "to" in a name writes a direction as it does in a query: "parallel gains to standard form" and
// "an s-plane pole to the z-plane" do; "State response to an initial state" names what it gives
// before "to", not what it takes.
bool name_writes_direction(const ReadingIndex& index, std::string_view before, std::string_view after) {
  const std::vector<std::string> first = text_words(before);
  const std::vector<std::string> second = text_words(after);
  return !first.empty() && index.to_writes_direction(first.back(), second.empty() ? "" : second.front());
}

NameWords name_words_of(const ReadingIndex& index, const CapabilityEntry& entry) {
  NameWords name{distinct_content_words(entry.name), 0.0F};
  for (const std::string& word : name.words) name.name_weight += index.word_weight(word);
  const std::string_view written = entry.name;
  if (const std::size_t from = written.find(" from "); from != std::string_view::npos) {
    name.asked = distinct_content_words(written.substr(0, from));
    name.given = distinct_content_words(written.substr(from));
  } else if (const std::size_t to = written.find(" to ");
             to != std::string_view::npos &&
             name_writes_direction(index, written.substr(0, to), written.substr(to + 4))) {
    // "parallel gains to standard form" takes what stands before "to" and gives what follows.
    name.given = distinct_content_words(written.substr(0, to));
    name.asked = distinct_content_words(written.substr(to));
  }
  return name;
}

void add_postings(const std::vector<CapabilityEntry>& entries,
                  std::vector<TermGroup> CapabilityEntry::*groups,
                  std::unordered_map<std::string, std::vector<Posting>>& postings) {
  for (std::size_t e = 0; e < entries.size(); ++e) {
    std::unordered_map<std::string, float> heaviest;
    for (const TermGroup& group : entries[e].*groups)
      for (const std::string& term : group.words) {
        float& weight = heaviest[term];
        weight = std::max(weight, group.weight);
      }
    for (const auto& [term, weight] : heaviest) postings[term].push_back(Posting{e, weight});
  }
}

void add_stems(ReadingIndex& index) {
  for (const std::string& word : index.vocabulary) index.stem_words[word_stem(word)].push_back(word);
}

std::size_t phrase_frequency(const ReadingIndex& index, const std::pair<std::string, std::string>& phrase) {
  const auto found = index.phrases.postings.find(phrase_text(phrase.first, phrase.second));
  return found == index.phrases.postings.end() ? 0 : found->second.size();
}

// The phrases of the names and keywords under their initials; of those with the same initials,
// the ones that the most capabilities write ("tf" is "transfer function", not "test fit").
void add_initials(ReadingIndex& index, const std::vector<Texts>& names) {
  for (const Texts& texts : names)
    for (const std::string& text : texts) {
      const std::vector<std::string> units = text_units(text);
      for (std::size_t i = 1; i < units.size(); ++i) {
        if (!phrase_word(units[i - 1]) || !phrase_word(units[i])) continue;
        std::pair<std::string, std::string> phrase{units[i - 1], units[i]};
        std::vector<std::pair<std::string, std::string>>& spelt =
            index.initials[std::string{phrase.first.front(), phrase.second.front()}];
        if (std::find(spelt.begin(), spelt.end(), phrase) == spelt.end()) spelt.push_back(std::move(phrase));
      }
    }
  for (auto& [initials, spelt] : index.initials) {
    std::size_t most = 0;
    for (const auto& phrase : spelt) most = std::max(most, phrase_frequency(index, phrase));
    std::erase_if(spelt, [&](const auto& phrase) { return phrase_frequency(index, phrase) < most; });
  }
}

// A phrase weighs what it says beyond its rarer word: ln(N / df + 1) less the larger weight of
// its two words, and nothing when the two words are seldom apart ("transfer function").
void weigh_phrases_beyond_words(ReadingIndex& index) {
  for (auto& [phrase, weight] : index.phrases.weights) {
    const std::size_t space = phrase.find(' ');
    const float rarer =
        std::max(index.word_weight(phrase.substr(0, space)), index.word_weight(phrase.substr(space + 1)));
    weight = std::max(0.0F, weight - rarer);
  }
}

// The words that no text but a key writes.
void add_key_only_words(ReadingIndex& index) {
  constexpr std::size_t kKeyGroup = 1;  // the name's group, then the key's
  WordSet elsewhere;
  for (const CapabilityEntry& entry : index.entries)
    for (std::size_t g = 0; g < entry.term_groups.size(); ++g)
      if (g != kKeyGroup)
        elsewhere.insert(entry.term_groups[g].words.begin(), entry.term_groups[g].words.end());
  for (const std::string& word : index.vocabulary)
    if (!elsewhere.contains(word)) index.key_only_words.insert(word);
}

// The names that a query may hold in words, read once the model's symbols are known, since "to"
// after one of them writes a direction: the key without the model's prefix, unless a stop word
// other than its direction's is among its words ("tf to ss", not "locus gain at point"), and the
// keywords written in words.
void add_worded_names(ReadingIndex& index, const core::Pack& pack) {
  for (CapabilityEntry& entry : index.entries)
    if (DirectedUnits key = directed_name(index, key_abbreviation(entry.key), true); !key.units.empty())
      entry.worded_names.push_back(std::move(key));
  const std::size_t first_procedure = pack.relations.size();
  for (std::size_t p = 0; p < pack.procedures.size(); ++p)
    for (const std::string& keyword : pack.procedures[p].keywords)
      if (written_in_words(keyword))
        index.entries[first_procedure + p].worded_names.push_back(directed_name(index, keyword, false));
}

void add_common_quantity_words(ReadingIndex& index) {
  std::unordered_map<std::string, std::size_t> naming;
  for (const CapabilityEntry& entry : index.entries) {
    WordSet named = entry.takes_named;
    named.insert(entry.gives_named.begin(), entry.gives_named.end());
    for (const std::string& word : named) ++naming[word];
  }
  const std::size_t most = index.entries.size() / 16;
  for (const auto& [word, count] : naming)
    if (count > most) index.common_quantity_words.insert(word);
}

void add_signature(ReadingIndex& index, InputSignature signature, const std::string& key) {
  index.signatures[std::move(signature)].push_back(key);
}

}  // namespace

std::vector<std::string> worded_keywords(const core::ProcedureSpec& procedure) {
  std::unordered_set<std::string> symbols;
  for (const std::string_view function : kFormulaFunctions) symbols.insert(words::normalise_word(function));
  for (const core::InputSpec& input : procedure.inputs)
    symbols.insert(words::normalise_word(text::to_lower_full(input.symbol)));
  std::vector<std::string> out;
  for (const std::string& keyword : procedure.keywords) {
    const std::vector<std::string> words = words::content_words(keyword);
    if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return !symbols.contains(w); }))
      out.push_back(keyword);
  }
  return out;
}

std::string typed_whole(std::string_view text) {
  std::string out;
  for (const char c : text::to_lower_full(text)) {
    if (c != '-' && c != ' ')
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

InputSignature input_signature(std::span<const core::InputSpec> inputs, bool required_only) {
  InputSignature signature;
  for (const core::InputSpec& input : inputs)
    if (input.required || !required_only)
      signature.emplace_back(input.type.empty() ? "number" : input.type, input.kind);
  std::stable_sort(signature.begin(), signature.end());
  return signature;
}

ReadingIndex build_reading_index(const core::Pack& pack) {
  ReadingIndex index;
  std::vector<Texts> names;
  for (const core::RelationSpec& relation : pack.relations) {
    index.entries.push_back(relation_entry(relation));
    names.push_back({relation.name});
  }
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    index.entries.push_back(procedure_entry(procedure));
    names.push_back(joined({&procedure.keywords}));
    names.back().push_back(procedure.name);
  }
  for (CapabilityEntry& entry : index.entries)
    for (const std::string& sentence : entry.sentences)
      entry.sentence_words.push_back(words::content_words(sentence));
  weigh_terms(index.entries, &CapabilityEntry::term_groups, index.word_weights, index.vocabulary);
  weigh_terms(index.entries, &CapabilityEntry::phrase_groups, index.phrases.weights,
              index.phrases.vocabulary);
  weigh_phrases_beyond_words(index);
  add_postings(index.entries, &CapabilityEntry::term_groups, index.postings);
  add_postings(index.entries, &CapabilityEntry::phrase_groups, index.phrases.postings);
  add_stems(index);
  add_initials(index, names);
  add_key_only_words(index);
  for (const json::Value& form : pack.forms)
    if (std::optional<forms::FormTemplate> form_template = forms::read_form_template(pack, form))
      index.form_templates.push_back(*form_template);
  for (const core::RelationSpec& relation : pack.relations)
    for (const core::SymbolSpec& symbol : relation.symbols)
      index.input_symbols.insert(text::to_lower_full(symbol.name));
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::InputSpec& input : procedure.inputs)
      index.input_symbols.insert(text::to_lower_full(input.symbol));
  for (const CapabilityEntry& entry : index.entries) {
    index.symbol_words.insert(entry.takes.begin(), entry.takes.end());
    index.symbol_words.insert(entry.gives.begin(), entry.gives.end());
  }
  add_worded_names(index, pack);
  add_common_quantity_words(index);
  for (const CapabilityEntry& entry : index.entries) index.name_words.push_back(name_words_of(index, entry));
  add_domain_twins(index);
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    add_signature(index, input_signature(procedure.inputs, true), procedure.key);
    InputSignature all_inputs = input_signature(procedure.inputs, false);
    all_inputs.emplace_back("*", "all");
    add_signature(index, std::move(all_inputs), procedure.key);
  }
  return index;
}

}  // namespace ob::search
