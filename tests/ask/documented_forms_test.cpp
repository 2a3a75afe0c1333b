// Every documented question of the capability files, asked through the question reader: it must
// answer the outcome the file records, name the file's capability, and read the documented
// inputs of a solved form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "forms/form_values.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"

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

}  // namespace
}  // namespace ob::ask
