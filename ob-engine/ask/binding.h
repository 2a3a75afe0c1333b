#pragma once
// Reading a question as a request for one capability: the values written in it placed on the
// capability's inputs, the result it asks for, and the doubts that make the reading uncertain.

#include <span>

#include "ask/reading.h"
#include "core/pack.h"
#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

// Never fails: what cannot be placed becomes a need, an unread value or a doubt. The score is
// left at 0 for the caller; `fit` is the asked phrase's contribution.
Reading bind_question(const search::ReadingIndex& index, const core::Pack& pack,
                      const core::ProcedureSpec& procedure, std::span<const words::Token> tokens);

}  // namespace ob::ask
