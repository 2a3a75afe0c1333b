#pragma once
// A step of a worked procedure named by its number ("in step 3", "see step 3", "from step 2 of the
// procedure", "the step 2 result", "... - step 3", "Step 3, find ...", "After step 2, ..."): the
// number says which step of the work the question belongs to, not the size of a step input ("a step
// of 5", "step 5").

#include <cstddef>
#include <span>
#include <utility>

#include "ask/binding_state.h"
#include "words/tokenizer.h"

namespace ob::ask {

// What a numbered step at the "step" token `i` writes.
enum class NumberedStep {
  kNone,      // no numbered step: "step 5" may be a step's size
  kNamed,     // the words around it name a step of the work
  kDoubtful,  // "(step 3)" alone: a step of the work or the step's size
};

struct NumberedStepSpan {
  NumberedStep kind = NumberedStep::kNone;
  std::size_t first = 0;  // the tokens that write it, "see" and "of the procedure" included
  std::size_t end = 0;
};

// `labels` marks the labels read before `i` ("Part (b)" of "Part (b), step 4: ...").
NumberedStepSpan numbered_step_at(std::span<const words::Token> tokens, std::size_t i,
                                  const TakenTokens& labels);

// Takes each doubtful numbered step ("(step 3)"); on a page that takes a step's size it is named in
// a doubt, never read as that size.
void doubt_numbered_steps(Binding& b);

}  // namespace ob::ask
