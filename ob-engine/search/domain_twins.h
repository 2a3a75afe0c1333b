#pragma once
// The twins of the two time domains: a page and the one of the other domain whose name says the
// same thing but the domain ("Discrete Lyapunov equation" and "Continuous Lyapunov equation", "DC
// gain and final value of a discrete transfer function" and "... of a step response"), found once
// from the names. A query's words find the pair; its notation says which of the two it asks.

#include <vector>

#include "search/capability_scoring.h"
#include "search/reading_index.h"

namespace ob::search {

// Sets each entry's `twin`: two entries are twins when each is the other's nearest name among the
// entries of another domain (one of the two saying its domain in its name), sharing at least two fifths of
// their names' word weight, the words that say the domain left out. A twin whose own texts say no domain
// takes the other one from its twin.
void add_domain_twins(ReadingIndex& index);

// For a query that says `domain`: each page of that domain takes the score of its twin of the other
// domain where that is larger, and becomes a candidate where only its twin was.
void carry_to_domain_twins(const ReadingIndex& index, Domain domain, std::vector<Candidate>& candidates);

}  // namespace ob::search
