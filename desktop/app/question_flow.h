#pragma once
// From a question to a page: the ask box's text goes to the question reader on a worker thread,
// and its outcome either opens the capability it read, filled from the question, or leaves a
// notice above the page. All on the window's thread.

#include <string_view>
#include <vector>

#include "app/app_state.h"

namespace ob::desktop {

// Reads the trimmed ask text on a worker; a blank text changes nothing. A newer question
// supersedes one still being read.
void submit_question(App& app);

// The outcome of the newest question: a notice replaces the prefill and keeps the page; a
// reading replaces the notice and opens its capability with the question's values.
void apply_ask_outcome(App& app, AskOutcome outcome);

// A reader thread has reported; an outcome of a superseded question is dropped.
void take_asked(App& app, AskedMessage message);

// The values of `inputs` that the form takes, in the form's order: those named as its inputs,
// not its chosen result.
std::vector<PrefillInput> inputs_taken(const CapabilityForm& form, const std::vector<PrefillInput>& inputs);

// Opens the capability with the question's values, computing only when the page is complete:
// the reading's own capability when the question was answered, another reading when every
// required input has a value, or the worked example when the question gives none of its inputs.
// Another reading takes the values the reader read for it where it read them.
void open_with_prefill(App& app, std::string_view model_id, std::string_view key);

}  // namespace ob::desktop
