#include "ask/object_nouns.h"

#include <string_view>

#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/text_memo.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

// "PID tuning" of "PID tuning / Cohen-Coon".
std::string_view top_topic(std::string_view topic) {
  return topic.substr(0, topic.find(" / "));
}

// The normal form of the thing the name is about ("system" of "peak time of a second-order system"),
// "" for none: read once per name, since every word of every question asks it of every name.
std::shared_ptr<const std::string> object_of_name(const std::string& name) {
  thread_local TextMemo<std::string> memo;
  return remembered(memo, name, [](const std::string& n) {
    const SharedWords complement = text_name_complement(n);
    return complement->empty() ? std::string() : words::normalise_word(complement->back());
  });
}

bool names_object(const core::ProcedureSpec& procedure, const std::string& word) {
  const std::shared_ptr<const std::string> object = object_of_name(procedure.name);
  return !object->empty() && *object == word;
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
    for (std::string& word : label_word_pieces(*text_name_complement(other.name)))
      words.insert(std::move(word));
  }
  return words;
}

NounPhrase without_object(const core::Pack& pack, NounPhrase phrase) {
  if (!phrase.complement.empty() && is_object_noun(pack, words::normalise_word(phrase.complement.back())))
    phrase.complement.clear();
  return phrase;
}

}  // namespace ob::ask
