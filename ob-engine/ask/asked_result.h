#pragma once
// Which output of a capability a question asks for, by the words of its asked phrase.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ask/question_words.h"
#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The symbol of the output the question names, or nothing when its words single out none; the
// primary result when the question asks for the capability by one of its names and names no
// result. The words `taken` marks (values and their names) are no part of the asked phrase.
std::optional<std::string> read_asked_result(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                             std::span<const words::Token> tokens,
                                             const TakenTokens& taken = {});

// The result a question that names the capability asks for: its primary output, else its only
// output, else nothing.
std::optional<std::string> primary_result(const core::ProcedureSpec& procedure);

// Every asked word is a word of the capability's title, topic, key abbreviation or keywords
// ("nyquist criterion", "continuous lyapunov", "gain and phase margins"): the question names
// the capability and no result apart from what it computes.
bool asks_in_its_own_words(const core::Pack& pack, const core::ProcedureSpec& procedure,
                           std::span<const words::Token> tokens, const TakenTokens& taken);

// The capability's key without the model's prefix, as label words ("dlqr" of ctrl_dlqr).
std::vector<std::string> key_abbreviation(const core::ProcedureSpec& procedure);

// The label words of the head of a capability's name, without what it writes in parentheses:
// "step response" of "Step response of a transfer function at a given time", "tustin
// discretization" of "Tustin (bilinear) discretization".
std::vector<std::string> name_head_words(const std::string& name);

// The words of the capability's key abbreviation and of its keywords: the names it goes by
// beside its title. Made once per capability's texts, since every question asks them of every
// capability.
std::shared_ptr<const WordSet> own_name_words(const core::ProcedureSpec& procedure);

// The question asks for the capability by the name its documented questions give it ("Tustin
// discretization num = [1], ..."), by its key without the model's prefix ("dlqr" of ctrl_dlqr,
// "hinf norm") or by one of its keywords ("Mr"): its asked phrase has the words of one of them,
// a complement naming the thing asked about left out on both sides ("Tustin discretization of
// the plant").
bool asks_by_its_name(const core::Pack& pack, const core::ProcedureSpec& procedure,
                      std::span<const words::Token> tokens, const TakenTokens& taken);

// "percent" or "percentage" asked of a page that gives a result in percent ("by what percentage will
// the response overshoot"): how that result is written, no operation and no other quantity.
bool names_a_percent_result(const core::ProcedureSpec& procedure, std::string_view word);

// The result a lone letter stands for in the page's own notation: the page's result meanings write
// the letter as a symbol ("DC gain z/p = beta") and it is the initial of exactly one result named by
// one whole word ("zero", "pole"). Nothing otherwise.
const core::OutputSpec* result_by_letter(const core::ProcedureSpec& procedure, std::string_view letter);

// The token at `t` is an arrow ("\u2192") or ends one ("->").
bool is_arrow(std::span<const words::Token> tokens, std::size_t t);

// The question points from the values it gives to the results it wants ("Ki, Kd -> Ti, Td").
bool writes_an_arrow(std::span<const words::Token> tokens);

}  // namespace ob::ask
