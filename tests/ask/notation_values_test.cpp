// Numbers written inside a capability's own notation ("-1 encircled" of the Nyquist count, "G(z=1)" of
// the discrete DC gain) are part of what the question names, no value left unplaced; the same
// notation at another number, or on a page that does not write it, keeps the number unread.

#include <gtest/gtest.h>

#include <string>

#include "ask/binding.h"
#include "forms/input_json.h"
#include "framework/model_record.h"
#include "json/writer.h"
#include "search/index_building.h"

namespace ob::ask::notation_values {
namespace {

Reading read_as(const std::string& key, const std::string& question) {
  static const search::SharedReadingIndex index = search::reading_index(control::model());
  const core::Pack& pack = control::model();
  return bind_question(*index, pack, *core::find_procedure(pack.procedures, key),
                       words::tokenize_text(question));
}

std::string inputs(const Reading& r) {
  std::string out;
  for (const auto& [name, value] : r.inputs)
    out += (out.empty() ? "" : " ") + name + "=" + json::write(forms::input_value_to_json(value));
  return out;
}

TEST(NotationValues, ArePartOfWhatTheQuestionNamesOnlyWhereThePageWritesThem) {
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    std::size_t unread;
  };
  const Case cases[] = {
      {"ctrl_nyquist",
       "Use the Nyquist criterion to decide whether the unity-feedback loop with gain K = 2 and G(s) = 1/(s "
       "- "
       "1) is stable: how many times is -1 encircled?",
       "num=[1] den=[1,-1] K=2.0", 0},
      {"ctrl_nyquist", "Nyquist: G(s) = 10/((s+1)(s+2)(s+3)), does the plot encircle -1?",
       "num=[10] den=[1,6,11,6]", 0},
      // The point is -1 only: another number before "encircled" is a value left unread.
      {"ctrl_nyquist", "Nyquist: G(s) = 10/((s+1)(s+2)(s+3)), is -2 encircled?", "num=[10] den=[1,6,11,6]",
       1},
      // A page whose name does not write the critical point reads nothing into it.
      {"ctrl_stable_gain_range", "stable gain range of G(s) = 1/(s(s+1)(s+2)), is -1 encircled?",
       "num=[1] den=[1,3,2,0]", 1},
      {"ctrl_discrete_dc_gain", "G(z=1) for num z = [1, 0.5], den z = [1, -1.2, 0.35]",
       "num=[1,0.5] den=[1,-1.2,0.35]", 0},
      // G at another point is no DC gain: its number stays unread.
      {"ctrl_discrete_dc_gain", "G(z=2) for num z = [1, 0.5], den z = [1, -1.2, 0.35]",
       "num=[1,0.5] den=[1,-1.2,0.35]", 1},
  };
  for (const Case& c : cases) {
    const Reading r = read_as(c.key, c.question);
    EXPECT_EQ(inputs(r), c.inputs) << c.question;
    EXPECT_EQ(r.unread, c.unread) << c.question;
  }
}

}  // namespace
}  // namespace ob::ask::notation_values
