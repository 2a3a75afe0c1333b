#include "ask/standard_form_pages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "ask/binding_state.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/written_labels.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

void add_pieces(WordSet& words, const std::string& text) {
  for (const std::string& w : *text_normal_pieces(text)) words.insert(w);
}

// The words a page names itself by: its name, its keywords and its results' symbols ("Mr"). The
// complement of a general page's name ("of a transfer function") is what every written ratio is,
// and names no page.
WordSet naming_words(const core::ProcedureSpec& procedure, bool without_complement) {
  WordSet words;
  add_pieces(words, procedure.name);
  for (const std::string& keyword : procedure.keywords) add_pieces(words, keyword);
  for (const core::OutputSpec& output : procedure.outputs) add_pieces(words, output.symbol);
  if (without_complement)
    for (const std::string& w : *text_name_complement(procedure.name))
      for (const std::string& piece : *text_normal_pieces(w)) words.erase(piece);
  return words;
}

// A word of the question that names `page` and not `other`: no letter alone (the variable of the
// written ratio), no stop word, no noun of the thing asked about ("system"). The first in byte order.
std::optional<std::string> telling_word(const core::Pack& pack, const WordSet& asked,
                                        const core::ProcedureSpec& page, bool general,
                                        const core::ProcedureSpec& other) {
  const WordSet others = naming_words(other, !general);
  std::optional<std::string> first;
  for (const std::string& w : naming_words(page, general))
    if (w.size() > 1 && asked.contains(w) && !others.contains(w) && !words::is_stop_word(w) &&
        !is_object_noun(pack, w) && (!first || w < *first))
      first = w;
  return first;
}

// The first word of the form's page's name that the general page does not name itself by, for the
// doubt that the question says none of them.
std::string untold_word(const core::Pack& pack, const core::ProcedureSpec& page,
                        const core::ProcedureSpec& general) {
  const WordSet others = naming_words(general, true);
  for (const std::string& w : *text_normal_pieces(page.name))
    if (!others.contains(w) && !words::is_stop_word(w) && !is_object_noun(pack, w)) return w;
  return page.name;
}

// A page given a transfer function's coefficients ("num" and "den").
bool takes_coefficients(const core::ProcedureSpec& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [](const core::InputSpec& input) { return input.symbol.starts_with("num"); });
}

// The question's words, those of its labels apart ("Problem 6 (10 points)" names no "-3 dB point").
WordSet words_outside_labels(const core::Pack& pack, std::span<const words::Token> tokens) {
  const TakenTokens labels = written_labels(pack, tokens);
  WordSet words;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (!labels[i])
      for (const std::string& w : question_word_set(tokens.subspan(i, 1))) words.insert(w);
  return words;
}

}  // namespace

void choose_standard_form_page(const core::Pack& pack, std::span<const words::Token> tokens,
                               std::vector<Reading>& readings) {
  const WordSet asked = words_outside_labels(pack, tokens);
  std::vector<std::pair<std::size_t, std::string>> doubts;  // a reading and its doubt
  for (std::size_t f = 0; f < readings.size(); ++f) {
    const core::ProcedureSpec* page = core::find_procedure(pack.procedures, readings[f].key);
    if (page == nullptr || !readings[f].from_standard_form || !readings[f].complete()) continue;
    for (std::size_t g = 0; g < readings.size(); ++g) {
      const core::ProcedureSpec* general = core::find_procedure(pack.procedures, readings[g].key);
      if (general == nullptr || !takes_coefficients(*general) || !readings[g].complete()) continue;
      const std::optional<std::string> own = telling_word(pack, asked, *page, false, *general);
      if (own && !telling_word(pack, asked, *general, true, *page))
        doubts.emplace_back(
            g, fill("the question says '{}', which tells {} from this capability", {*own, page->name}));
      else
        doubts.emplace_back(f, fill("the question does not say '{}', which tells this capability from {}",
                                    {untold_word(pack, *page, *general), general->name}));
    }
  }
  for (const auto& [r, doubt] : doubts) readings[r].doubts.push_back(doubt);
}

}  // namespace ob::ask
