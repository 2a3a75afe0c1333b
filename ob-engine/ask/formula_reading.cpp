#include "ask/formula_reading.h"

namespace ob::ask {

TermsResult read_terms(const search::ReadingIndex&, const core::Pack&, std::span<const search::Token>,
                       std::span<const search::Candidate>) {
  return {};
}

}  // namespace ob::ask
