#pragma once
// The self-test's ASK check: each worked-example question of the model document read back
// through the window's ask, counting the readings that name the question's own capability.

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

// The window's ask over the built-in model, so that the check sees what the ask box shows: a
// question it reads is a reading, with the alternatives it offers; a not-read notice is none.
std::optional<QuestionReading> read_with_ask(std::string_view question);

AskCounts check_questions(const ModelDocument& document, std::string_view model_id, const ReadQuestion& read);

}  // namespace ob::desktop
