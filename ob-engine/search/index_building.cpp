#include "search/index_building.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "text/unicode_text.h"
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
  std::string topic;
  std::string summary;
  std::string kind;
  std::vector<GroupSource> groups;  // in group order, empty groups included
  Texts sentences;
};

CapabilityEntry make_entry(EntryTexts texts) {
  CapabilityEntry entry{.key = std::move(texts.key),
                        .name = std::move(texts.name),
                        .topic = std::move(texts.topic),
                        .sentences = std::move(texts.sentences),
                        .summary = std::move(texts.summary),
                        .kind = std::move(texts.kind)};
  for (const GroupSource& group : texts.groups) add_term_group(entry.term_groups, group.weight, group.texts);
  return entry;
}

CapabilityEntry relation_entry(const core::RelationSpec& relation) {
  Texts symbols;
  for (const core::SymbolSpec& symbol : relation.symbols)
    symbols.push_back(symbol.desc + " " + spaced(symbol.kind));
  const Texts equation = {relation.equation};
  return make_entry({.key = relation.key,
                     .name = relation.name,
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

Texts typed_whole_texts(const Texts& texts) {
  Texts out;
  for (const std::string& text : texts) out.push_back(typed_whole(text));
  return out;
}

CapabilityEntry procedure_entry(const core::ProcedureSpec& procedure) {
  Texts meanings;
  for (const core::InputSpec& input : procedure.inputs) meanings.push_back(input.meaning);
  for (const core::OutputSpec& output : procedure.outputs) meanings.push_back(output.meaning);
  const Texts method = {procedure.method};
  const Texts phrasings = joined({&procedure.templates, &procedure.questions});
  CapabilityEntry entry = make_entry({.key = procedure.key,
                                      .name = procedure.name,
                                      .topic = procedure.topic.empty() ? "other" : spaced(procedure.topic),
                                      .summary = procedure.method,
                                      .kind = "procedure",
                                      .groups = {{4.0F, {procedure.name}},
                                                 {3.5F, {spaced(procedure.key)}},
                                                 {3.0F, worded_keywords(procedure)},
                                                 {2.0F, {spaced(procedure.topic)}},
                                                 {1.5F, meanings},
                                                 {1.0F, phrasings},
                                                 {0.7F, method}},
                                      .sentences = joined({&phrasings, &method})});
  entry.other_names = typed_whole_texts(procedure.keywords);
  return entry;
}

// ln(N / df + 1): the quotient and the sum in single precision, the logarithm in double.
float word_weight_for(std::size_t entries, std::size_t df) {
  const float ratio = static_cast<float>(entries) / static_cast<float>(df);
  const float shifted = ratio + 1.0F;
  return static_cast<float>(std::log(static_cast<double>(shifted)));
}

void weigh_words(ReadingIndex& index) {
  std::unordered_map<std::string, std::size_t> document_frequency;
  for (const CapabilityEntry& entry : index.entries) {
    WordSet seen;
    for (const TermGroup& group : entry.term_groups)
      for (const std::string& word : group.words)
        if (seen.insert(word).second) ++document_frequency[word];
  }
  const std::size_t n = std::max<std::size_t>(index.entries.size(), 1);
  for (const auto& [word, df] : document_frequency) {
    index.word_weights.emplace(word, word_weight_for(n, df));
    index.vocabulary.push_back(word);
  }
  std::sort(index.vocabulary.begin(), index.vocabulary.end());
}

NameWords name_words_of(const ReadingIndex& index, const CapabilityEntry& entry) {
  NameWords name{words::content_words(entry.name), 0.0F};
  std::sort(name.words.begin(), name.words.end());
  name.words.erase(std::unique(name.words.begin(), name.words.end()), name.words.end());
  for (const std::string& word : name.words) name.name_weight += index.word_weight(word);
  return name;
}

void add_postings(ReadingIndex& index) {
  for (std::size_t e = 0; e < index.entries.size(); ++e) {
    std::unordered_map<std::string, float> heaviest;
    for (const TermGroup& group : index.entries[e].term_groups)
      for (const std::string& word : group.words) {
        float& weight = heaviest[word];
        weight = std::max(weight, group.weight);
      }
    for (const auto& [word, weight] : heaviest) index.postings[word].push_back(Posting{e, weight});
  }
}

void add_signature(ReadingIndex& index, InputSignature signature, const std::string& key) {
  index.signatures[std::move(signature)].push_back(key);
}

}  // namespace

std::vector<std::string> worded_keywords(const core::ProcedureSpec& procedure) {
  std::unordered_set<std::string> symbols;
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
  for (const core::RelationSpec& relation : pack.relations) index.entries.push_back(relation_entry(relation));
  for (const core::ProcedureSpec& procedure : pack.procedures)
    index.entries.push_back(procedure_entry(procedure));
  for (CapabilityEntry& entry : index.entries)
    for (const std::string& sentence : entry.sentences)
      entry.sentence_words.push_back(words::content_words(sentence));
  weigh_words(index);
  add_postings(index);
  for (const json::Value& form : pack.forms)
    if (std::optional<forms::FormTemplate> form_template = forms::read_form_template(pack, form))
      index.form_templates.push_back(*form_template);
  for (const core::RelationSpec& relation : pack.relations)
    for (const core::SymbolSpec& symbol : relation.symbols)
      index.input_symbols.insert(text::to_lower_full(symbol.name));
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::InputSpec& input : procedure.inputs)
      index.input_symbols.insert(text::to_lower_full(input.symbol));
  for (const CapabilityEntry& entry : index.entries) index.name_words.push_back(name_words_of(index, entry));
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    add_signature(index, input_signature(procedure.inputs, true), procedure.key);
    InputSignature all_inputs = input_signature(procedure.inputs, false);
    all_inputs.emplace_back("*", "all");
    add_signature(index, std::move(all_inputs), procedure.key);
  }
  return index;
}

}  // namespace ob::search
