#pragma once
// The nouns a model's capability names give for the thing they are about ("of a second-order
// system", "of a first-order plant", "of a transfer function").

#include <string>

#include "ask/question_words.h"
#include "core/pack.h"

namespace ob::ask {

// The word (a normal form) ends the complement of the names of capabilities in more than one
// topic: a question's own word for what it asks about ("Mr of a second-order system"), which
// tells no capability from another.
bool is_object_noun(const core::Pack& pack, const std::string& word);

// The phrase without a complement that ends at the thing asked about ("of a second-order system",
// "for a first-order plant"): it says what the question is about, not which result or name it
// asks for.
NounPhrase without_object(const core::Pack& pack, NounPhrase phrase);

// The words of the things that the capabilities of the procedure's topic are about, as their names
// write them after "of" ("second-order step response" of the peak time's name): written before a
// result's noun ("the step response overshoot") they say what the result is of.
WordSet topic_object_words(const core::Pack& pack, const core::ProcedureSpec& procedure);

}  // namespace ob::ask
