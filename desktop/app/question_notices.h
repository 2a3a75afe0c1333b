#pragma once
// The two cards that tell what became of a question: the ask notice above every page while the
// last question was not read, and the reading card at the top of the page that a question opened.
// Each returns the capability whose link was clicked in this frame.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/theme.h"

namespace ob::desktop {

inline constexpr const char* kNoValuesTakenLine =
    "The question gives none of this page's inputs: the worked example is computed.";

using CapabilityLink = std::optional<std::pair<std::string, std::string>>;  // (model id, key)

// Both cards quote the question that was read, not the ask box's text of the moment.
CapabilityLink ask_notice_card(const AskNotice& notice, const Palette& palette);

// `own`: the page is the capability the question was read as (not one of its other readings).
CapabilityLink reading_card(const CapabilityPage& page, bool own, const AskPrefill& prefill,
                            const Palette& palette);

// The question as the cards quote it: whole, or its first characters, a few lines' worth, and "…".
std::string quoted_question(std::string_view question);

// "Read from the question: m = 3 kg, n = 5."
std::string read_from_question_line(const std::vector<PrefillInput>& inputs);

// The card's line of values: those the page took from the question (all of them on the reading's
// own page), or on another reading given none, that its worked example is computed; empty on the
// reading's own page without values.
std::string reading_values_line(const CapabilityPage& page, bool own, const AskPrefill& prefill);

// The reading's capability first, then its alternatives, without the page's own.
std::vector<SearchHit> other_readings(const AskPrefill& prefill, std::string_view model_id,
                                      std::string_view key);

}  // namespace ob::desktop
