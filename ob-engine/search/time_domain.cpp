/*
 * Lower-cases a text, looks for the whole words of each domain and lets a hit for just one of them
 * decide; two such readings are then merged with Unsaid as the neutral value.
 */
#include "search/time_domain.h"

#include <algorithm>
#include <string>

#include "text/unicode_text.h"

namespace ob::search {
namespace {

bool is_letter(char c) {
  return c >= 'a' && c <= 'z';
}

// A hit touching another a-z letter is passed over and the search resumes one character on:
// "discrete-time" holds "discrete", "discretely" does not.
bool names_word(const std::string& lower, std::string_view word) {
  for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_letter(lower[at - 1])) && (end == lower.size() || !is_letter(lower[end])))
      return true;
  }
  return false;
}

}  // namespace

Domain named_domain(std::string_view text) {
  const std::string lower = text::to_lower_full(text);
  constexpr std::string_view kDiscrete[] = {"discrete", "digital", "sampled"};
  const bool discrete = std::any_of(std::begin(kDiscrete), std::end(kDiscrete),
                                    [&](std::string_view word) { return names_word(lower, word); });
  const bool continuous = names_word(lower, "continuous");
  // Equal flags mean both domains or neither were named.
  if (discrete == continuous) return Domain::Unsaid;
  return discrete ? Domain::Discrete : Domain::Continuous;
}

Domain joined_domain(Domain a, Domain b) {
  if (a == Domain::Unsaid) return b;
  if (b == Domain::Unsaid || a == b) return a;
  return Domain::Unsaid;
}

}  // namespace ob::search
