#pragma once
// The clauses a question opens with before what it asks, each closed by ":", "," or ".", made of
// labels, label words and words no capability writes ("Lab notes, week 6:", "Group 11 report:",
// "The rig has 2 motors.", "See Figure 3.", "One of the 2 motors on rig 4:"): they say where the
// question comes from or what it is about, so none of their words is asked about and none of their
// numbers is a value. A clause without a label, or with a word a capability writes, a value or a
// sign, is read as the question.

#include <span>

#include "ask/question_words.h"
#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// Marks in `labels` each such clause from the question's start, with its closing mark.
void mark_context_headings(const core::Pack& pack, std::span<const words::Token> tokens, TakenTokens& labels);

}  // namespace ob::ask
