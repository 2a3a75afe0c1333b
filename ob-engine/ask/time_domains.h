#pragma once
// The time domain a question names and the one a capability works in. A question about a
// discrete-time system ("H(z)", "discrete-time", "sampled") is answered by the capability's
// discrete twin, the one that takes the same values under the same name apart from its domain
// (the discrete DC gain for the DC gain, the discrete LQR for the LQR); without a twin it is
// doubted, never answered as if it were written in s. And the other way round.

#include <optional>
#include <span>
#include <string>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

enum class TimeDomain { Either, Continuous, Discrete };

// The domain the text names and the words that name it: Either when it names both or neither.
struct NamedDomain {
  TimeDomain domain = TimeDomain::Either;
  std::string written;
};
NamedDomain named_domain(std::span<const words::Token> tokens);

// The domain the capability works in: what its name, keywords and inputs' meanings name, Either
// for a conversion between the two (a discretization, a pole mapped from s to z), and continuous
// time where they name none (the model's transfer functions are in s unless they say otherwise).
TimeDomain capability_domain(const core::ProcedureSpec& procedure);

// The capability in `domain` with the same inputs and the same head of its name apart from the
// words of its domain, when the pack has one.
const core::ProcedureSpec* domain_twin(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                       TimeDomain domain);

// The doubt of a question in `named` on a capability that works in the other domain.
std::string other_domain_doubt(const NamedDomain& named);

// Whether the word (its normal form) names a time domain ("discrete", "sampled").
bool is_domain_word(std::string_view word);

// The word is "equivalent" and the capability converts between the two domains: the noun names
// what it gives, the system or the pole in the other domain ("the Tustin equivalent of G", "the
// s-plane equivalent of a z-plane pole").
bool names_the_converted_equivalent(const core::ProcedureSpec& procedure, std::string_view word);

}  // namespace ob::ask
