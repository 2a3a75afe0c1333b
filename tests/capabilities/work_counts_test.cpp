// The work of the documented questions' inputs, solved end to end: each well inside the budget
// one request may take, so no documented question comes near the refusal for work, and the
// figures' samples around it (priced from its own cost) have room.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/model_record.h"
#include "json/writer.h"
#include "numerics/certified_work.h"
#include "runtime/work_meter.h"
#include "solve_answers.h"

namespace work_counts_test {

using namespace ob::capability_tests;
using ob::json::Value;

// A tenth of the budget: a documented input that took more would leave a slower machine or a
// neighbouring input little room before the refusal.
constexpr std::uint64_t kDocumentedShare = ob::control::kRequestWorkBudget / 10;

struct DocumentedInputs {
  std::string key;
  std::string inputs;
};

// The input sets of every documented form: each solved form's inputs, then its checks'.
std::vector<DocumentedInputs> documented_inputs() {
  std::vector<DocumentedInputs> all;
  for (const Value& form : ob::control::model().forms) {
    const Value* form_key = form.find("key");
    const Value* form_inputs = form.find("inputs");
    if (form_key == nullptr || !form_key->is_string() || form_inputs == nullptr) continue;
    all.push_back({form_key->as_string(), ob::json::write(*form_inputs)});
    if (const Value* checks = form.find("checks")) {
      for (const Value& check : checks->items())
        all.push_back({form_key->as_string(), ob::json::write(*check.find("inputs"))});
    }
  }
  return all;
}

TEST(WorkCounts, EveryDocumentedInputIsWellInsideTheRequestBudget) {
  const std::vector<DocumentedInputs> all = documented_inputs();
  EXPECT_GT(all.size(), 97u);
  for (const DocumentedInputs& d : all) {
    const std::uint64_t before = ob::rt::work_meter().steps;
    solve(d.key, d.inputs);
    const std::uint64_t steps = ob::rt::work_meter().steps - before;
    EXPECT_LE(steps, kDocumentedShare) << d.key << " " << d.inputs;
  }
}

}  // namespace work_counts_test
