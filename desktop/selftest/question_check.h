#pragma once
// The self-test's ASK check: each worked-example question of the model document read back
// through the question reader, counting the readings that name the question's own capability.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/model_document.h"
#include "selftest/selftest_report.h"

namespace ob::desktop {

struct CapabilityRef {
  std::string model_id;
  std::string key;
};

// A reading of a question: the capability chosen and the reader's alternatives.
struct QuestionReading {
  CapabilityRef capability;
  std::vector<CapabilityRef> alternatives;
};

// The ask, question to reading (or none). Empty: no question is read.
using ReadQuestion = std::function<std::optional<QuestionReading>(std::string_view question)>;

// The engine's question reader over the own model: a result that names a capability is a
// reading, with the reader's alternatives.
std::optional<QuestionReading> read_with_engine(std::string_view question);

AskCounts check_questions(const ModelDocument& document, std::string_view model_id, const ReadQuestion& read);

}  // namespace ob::desktop
