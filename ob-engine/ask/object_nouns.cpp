#include "ask/object_nouns.h"

#include <string_view>

#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

// "PID tuning" of "PID tuning / Cohen-Coon".
std::string_view top_topic(std::string_view topic) {
  return topic.substr(0, topic.find(" / "));
}

bool names_object(const core::ProcedureSpec& procedure, const std::string& word) {
  const SharedTokens tokens = text_tokens(procedure.name);
  const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
  return !phrase.complement.empty() && words::normalise_word(phrase.complement.back()) == word;
}

}  // namespace

bool is_object_noun(const core::Pack& pack, const std::string& word) {
  const core::ProcedureSpec* first = nullptr;
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    if (!names_object(procedure, word)) continue;
    if (first == nullptr) {
      first = &procedure;
    } else if (top_topic(procedure.topic) != top_topic(first->topic)) {
      return true;
    }
  }
  return false;
}

WordSet topic_object_words(const core::Pack& pack, const core::ProcedureSpec& procedure) {
  WordSet words;
  for (const core::ProcedureSpec& other : pack.procedures) {
    if (other.topic != procedure.topic) continue;
    const SharedTokens tokens = text_tokens(other.name);
    const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
    for (std::string& word : label_word_pieces(phrase.complement)) words.insert(std::move(word));
  }
  return words;
}

NounPhrase without_object(const core::Pack& pack, NounPhrase phrase) {
  if (!phrase.complement.empty() && is_object_noun(pack, words::normalise_word(phrase.complement.back())))
    phrase.complement.clear();
  return phrase;
}

}  // namespace ob::ask
