// Every documented question of the capability files, asked through the question reader: it must
// answer the outcome the file records, name the file's capability, and read the documented
// inputs of a solved form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/answer_json.h"
#include "core/pack.h"
#include "core/solve.h"
#include "forms/form_values.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "text/unicode_text.h"

namespace ob::ask {
namespace {

struct DocumentedForm {
  std::string capability;  // the key of the file that documents it
  json::Value form;
};

std::vector<DocumentedForm> documented_forms() {
  const std::filesystem::path root = std::filesystem::path(OB_SOURCE_DIR) / "data/capabilities";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<DocumentedForm> forms;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<json::Value> document = json::read(text.str());
    if (!document) throw std::runtime_error("unreadable " + file.string());
    const std::string key = document->find("procedure")->find("key")->as_string();
    if (const json::Value* list = document->find("forms"))
      for (const json::Value& form : list->items()) forms.push_back(DocumentedForm{key, form});
  }
  return forms;
}

TEST(DocumentedForms, EachIsAnsweredAsRecorded) {
  const std::vector<DocumentedForm> forms = documented_forms();
  ASSERT_GT(forms.size(), 400U);
  for (const DocumentedForm& documented : forms) {
    const json::Value& form = documented.form;
    const std::string& q = form.find("q")->as_string();
    const std::string& outcome = form.find("outcome")->as_string();
    const json::Value result = ask_question(control::model(), q);
    SCOPED_TRACE(q + " -> " + json::write(result));
    EXPECT_EQ(result.find("outcome")->as_string(), outcome);
    const json::Value* capability = result.find("capability");
    if (outcome == "SOLVED" || outcome == "NEEDS_INPUT") {
      // Both name the capability: the answer's, or the page to open with the input to give.
      ASSERT_TRUE(capability->is_string());
      EXPECT_EQ(capability->as_string(), documented.capability);
    } else if (capability->is_string()) {
      EXPECT_EQ(capability->as_string(), documented.capability);
    }
    if (outcome != "SOLVED") continue;
    const json::Value& read = *result.find("inputs");
    for (const auto& [name, value] : form.find("inputs")->members()) {
      const json::Value* got = read.find(name);
      ASSERT_NE(got, nullptr) << name;
      EXPECT_TRUE(forms::values_match(*got, value, false)) << name << ": " << json::write(*got);
    }
  }
}

// The check questions: each documented question with one value changed, as the capability files
// list them under "checks". Each reads as the capability that documents it, whether the reader
// takes it by a form or by its words; the exceptions are listed in docs/decisions.md.
TEST(DocumentedForms, EachCheckQuestionReadsAsItsOwnCapability) {
  std::size_t asked = 0;
  for (const DocumentedForm& documented : documented_forms()) {
    const json::Value* checks = documented.form.find("checks");
    if (checks == nullptr) continue;
    for (const json::Value& check : checks->items()) {
      const std::string& q = check.find("q")->as_string();
      const json::Value result = ask_question(control::model(), q);
      const json::Value* capability = result.find("capability");
      ++asked;
      ASSERT_NE(capability, nullptr) << q;
      EXPECT_EQ(capability->is_string() ? capability->as_string() : "null", documented.capability)
          << q << " -> " << json::write(result);
    }
  }
  EXPECT_EQ(asked, 823U);
}

std::string member_text(const json::Value& object, const char* member) {
  const json::Value* value = object.find(member);
  return value == nullptr ? "absent" : json::write(*value);
}

// One value of a documented question changed: the question and every input it states.
struct ChangedQuestion {
  std::string q;
  json::Value inputs;
};

// The written choice after "name = " replaced by another of the input's choices.
std::optional<ChangedQuestion> with_choice(const json::Value& form, const std::string& name,
                                           const std::string& choice) {
  std::string q = form.find("q")->as_string();
  const std::string named = name + " = ";
  const std::size_t at = q.find(named);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + named.size();
  const std::size_t end = q.find_first_of(",", start);
  q.replace(start, (end == std::string::npos ? q.size() : end) - start, choice);
  json::Value inputs = *form.find("inputs");
  inputs.set(name, json::Value::string(choice));
  return ChangedQuestion{q, inputs};
}

// Each documented question with one value changed: the checks the capability files list, and
// every other choice of a choice input, which the checks leave as documented.
std::vector<ChangedQuestion> changed_questions(const DocumentedForm& documented) {
  std::vector<ChangedQuestion> out;
  const json::Value& form = documented.form;
  for (const json::Value& check : form.find("checks")->items())
    out.push_back({check.find("q")->as_string(), *check.find("inputs")});
  const core::ProcedureSpec* procedure =
      core::find_procedure(control::model().procedures, documented.capability);
  for (const core::InputSpec& input : procedure->inputs) {
    const json::Value* written = form.find("inputs")->find(input.symbol);
    if (input.type != "choice" || written == nullptr) continue;
    for (const std::string& choice : input.choices)
      if (text::to_lower_full(choice) != text::to_lower_full(written->as_string()))
        if (std::optional<ChangedQuestion> changed = with_choice(form, input.symbol, choice))
          out.push_back(std::move(*changed));
  }
  return out;
}

// A documented question with any one of its values changed is computed with the changed value,
// whether a form or the word reader reads it: its answer is the one the capability gives those
// values, solved or refused by the capability for that value (a matrix that is not symmetric),
// never a doubt.
TEST(DocumentedForms, EachValueChangedIsComputedWithTheChange) {
  const std::vector<DocumentedForm> forms = documented_forms();
  // A change that gives another documented question is answered as that one records.
  std::set<std::string> documented_questions;
  for (const DocumentedForm& documented : forms)
    documented_questions.insert(documented.form.find("q")->as_string());
  std::set<std::string> capabilities;
  std::size_t asked = 0;
  for (const DocumentedForm& documented : forms) {
    if (documented.form.find("checks") == nullptr) continue;
    capabilities.insert(documented.capability);
    for (const ChangedQuestion& changed : changed_questions(documented)) {
      if (documented_questions.contains(changed.q)) continue;
      const json::Value result = ask_question(control::model(), changed.q);
      ++asked;
      SCOPED_TRACE(changed.q + " -> " + json::write(result));
      ASSERT_TRUE(result.find("capability")->is_string());
      EXPECT_EQ(result.find("capability")->as_string(), documented.capability);
      ASSERT_NE(result.find("answer"), nullptr);
      const std::string outcome = result.find("outcome")->as_string();
      EXPECT_TRUE(outcome == "SOLVED" || outcome == "INVALID_INPUT") << outcome;
      core::RequestInputs inputs;
      for (const auto& [name, value] : changed.inputs.members())
        inputs.emplace_back(name, core::json_to_input_value(value));
      const json::Value expected =
          core::answer_to_json(core::solve(control::model(), documented.capability, inputs, std::nullopt));
      const json::Value& answer = *result.find("answer");
      for (const char* member : {"outcome", "message", "values"})
        EXPECT_EQ(member_text(answer, member), member_text(expected, member)) << member;
    }
  }
  EXPECT_EQ(capabilities.size(), 97U);
  EXPECT_GT(asked, 823U);
}

}  // namespace
}  // namespace ob::ask
