// Every input of every capability from the keyboard alone, on a headless GUI: Tab from the page
// goes through the input card's places in page order (each input's value, its unit box, the
// drop-downs) on to Compute, each place is set by keys, Enter on Compute computes, and Shift+Tab
// goes back. A drop-down that holds the focus takes Up, Down, its entries' first letters, Space
// or Enter to open its list, and in the list Up, Down, Enter, Space, Tab and Escape.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/drop_down.h"
#include "app/navigation.h"
#include "bridge/model_index.h"
#include "platform/input_queue.h"
#include "window_fixtures.h"

namespace keyboard_walk_test {

using namespace window_test;

// Keys as the window's input queue hands them over: nothing while the keyboard focus moves,
// then each press down for a frame and up in the next.
class KeyboardPage : public ::testing::Test {
 protected:
  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
  HeadlessGui gui;

  void open(const std::string& key) {
    app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
    workers.bodies.clear();
    open_capability(*app, kOwnModelId, key, /*compute_at_once=*/false);
    gui.frame(*app);
    gui.frame(*app);
  }

  void settle() {
    for (int frame = 0; frame < 3 && typing_focus_moves(focus_requested(*app)); ++frame) gui.frame(*app);
  }

  void press(int key, bool shift = false) {
    settle();
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = shift;
    io.KeysDown[key] = true;
    gui.frame(*app);
    io.KeysDown[key] = false;
    io.KeyShift = false;
    gui.frame(*app);
    settle();
  }

  void type(const char* text) {
    settle();
    ImGui::GetIO().AddInputCharactersUTF8(text);
    gui.frame(*app);
  }

  void walk_by_keys(std::size_t& drop_downs);

  CapabilityPage& page() { return *app->capability_page(); }
  std::vector<InputField>& fields() { return page().form.fields; }
  CardFocus::Held held() { return page().card_focus.held; }

  InputField& field(const char* symbol) {
    for (InputField& f : fields()) {
      if (f.symbol == symbol) return f;
    }
    throw std::out_of_range(symbol);
  }
};

// Where Tab went: an input's value or its unit box.
struct Reached {
  std::size_t field;
  bool unit;
  bool operator==(const Reached&) const = default;
};

bool is_drop_down(const InputField& field) {
  return field.type == "choice" || field.type == "boolean";
}

// The places a form has on the page, in order: each input's value (a box or a drop-down), then
// its unit box when its kind has a physical unit.
std::vector<Reached> places_of(const std::vector<InputField>& fields) {
  std::vector<Reached> places;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    places.push_back({i, false});
    if (!fields[i].kind_unit.empty() && fields[i].kind_unit != "1") places.push_back({i, true});
  }
  return places;
}

std::vector<std::string> capability_keys() {
  std::vector<std::string> keys;
  for (const IndexTopic& topic : find_index_model(model_index(), kOwnModelId)->topics) {
    for (const IndexCapability& cap : topic.caps) keys.push_back(cap.key);
  }
  return keys;
}

// Tab from the freshly opened page reaches every place in page order, and each takes what the
// keys give it: a typed text replaces a box's, Up or Down moves a drop-down to another of its
// entries. Tab after the last place holds Compute, where Enter computes what was typed; Shift+Tab
// from Compute goes back to the last place and Shift+Tab from the first to Compute. Counts the
// drop-downs set in `drop_downs`.
void KeyboardPage::walk_by_keys(std::size_t& drop_downs) {
  const std::vector<Reached> expected = places_of(fields());
  std::vector<Reached> reached;
  std::vector<InputField> typed = fields();
  for (std::size_t step = 0; step <= expected.size() && held() != CardFocus::Held::Compute; ++step) {
    press(HeadlessGui::kTabKey);
    if (held() == CardFocus::Held::Compute) break;
    const std::vector<InputField> before = fields();
    if (held() == CardFocus::Held::Choice) {
      const std::size_t at = page().card_focus.held_place;
      ASSERT_LT(at, expected.size());
      InputField& choice = fields()[expected[at].field];
      ASSERT_TRUE(is_drop_down(choice));
      const bool last = !choice.choices.empty() && choice.value == choice.choices.back();
      press(last ? HeadlessGui::kUpKey : HeadlessGui::kDownKey);
      EXPECT_NE(choice.value, before[expected[at].field].value);
      typed[expected[at].field].value = choice.value;
      reached.push_back(expected[at]);
      ++drop_downs;
      continue;
    }
    const std::string token = "7" + std::to_string(step);
    type(token.c_str());
    for (std::size_t i = 0; i < fields().size(); ++i) {
      if (fields()[i].value == token) {
        reached.push_back({i, false});
        typed[i].value = token;
      }
      if (fields()[i].unit == token) {
        reached.push_back({i, true});
        typed[i].unit = token;
      }
    }
    ASSERT_EQ(reached.size(), step + 1) << "no box took \"" << token << "\"";
  }
  EXPECT_EQ(reached, expected);
  ASSERT_EQ(held(), CardFocus::Held::Compute);
  press(HeadlessGui::kEnterKey);
  EXPECT_EQ(workers.bodies.size(), 1u);
  for (std::size_t i = 0; i < fields().size(); ++i) {
    EXPECT_EQ(fields()[i].value, typed[i].value) << fields()[i].symbol;
    EXPECT_EQ(fields()[i].unit, typed[i].unit) << fields()[i].symbol;
  }
  // Back from Compute to the last place; from the first place back round to Compute.
  press(HeadlessGui::kTabKey, /*shift=*/true);
  const Reached& last = expected.back();
  if (is_drop_down(fields()[last.field]) && !last.unit) {
    EXPECT_EQ(held(), CardFocus::Held::Choice);
    EXPECT_EQ(page().card_focus.held_place, expected.size() - 1);
  } else {
    type("9");
    EXPECT_EQ(last.unit ? fields()[last.field].unit : fields()[last.field].value, "9");
  }
  for (std::size_t i = 1; i < expected.size(); ++i) press(HeadlessGui::kTabKey, /*shift=*/true);
  press(HeadlessGui::kTabKey, /*shift=*/true);
  EXPECT_EQ(held(), CardFocus::Held::Compute);
}

TEST_F(KeyboardPage, EveryInputOfEveryCapabilityIsReachedAndSetByKeys) {
  const std::vector<std::string> keys = capability_keys();
  ASSERT_EQ(keys.size(), 97u);
  std::size_t drop_downs = 0;
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    open(key);
    walk_by_keys(drop_downs);
  }
  EXPECT_EQ(drop_downs, 6u);
}

// The built-in model's inputs are all pure numbers: a page whose first input has a physical
// unit shows its unit box, which Tab reaches right after that input's value.
TEST_F(KeyboardPage, AUnitBoxIsReachedRightAfterItsValue) {
  open("ctrl_pade");
  fields().front().kind_unit = "s";
  fields().front().unit = "s";
  gui.frame(*app);
  std::size_t drop_downs = 0;
  walk_by_keys(drop_downs);
  EXPECT_EQ(places_of(fields()).size(), 3u);
}

// The controller of the ultimate-cycle tuning, reached by Tab from its last box: the keys of a
// desktop form's drop-down, closed and open.
TEST_F(KeyboardPage, ADropDownTakesTheKeysOfADesktopForm) {
  open("ctrl_zn_ultimate");
  std::string& controller = field("controller").value;
  ASSERT_EQ(controller, "PID");
  for (int tabs = 0; tabs < 3; ++tabs) press(HeadlessGui::kTabKey);
  ASSERT_EQ(held(), CardFocus::Held::Choice);
  struct Step {
    const char* name;
    int key;           // a key pressed, or 0
    const char* text;  // characters typed
    const char* value;
    bool open;
  };
  const Step steps[] = {
      {"Up", HeadlessGui::kUpKey, "", "PI", false},
      {"Up", HeadlessGui::kUpKey, "", "P", false},
      {"Up on the first", HeadlessGui::kUpKey, "", "P", false},
      {"Down", HeadlessGui::kDownKey, "", "PI", false},
      {"p: the next entry with p", 0, "p", "PID", false},
      {"P: round to the first", 0, "P", "P", false},
      {"x: no entry", 0, "x", "P", false},
      {"Space opens the list", HeadlessGui::kSpaceKey, " ", "P", true},
      {"Down in the list", HeadlessGui::kDownKey, "", "P", true},
      {"Down in the list", HeadlessGui::kDownKey, "", "P", true},
      {"Enter chooses", HeadlessGui::kEnterKey, "", "PID", false},
      {"Enter opens the list", HeadlessGui::kEnterKey, "", "PID", true},
      {"p in the list", 0, "p", "PID", true},
      {"Escape closes it unchanged", HeadlessGui::kEscapeKey, "", "PID", false},
      {"Enter opens the list", HeadlessGui::kEnterKey, "", "PID", true},
      {"Up in the list", HeadlessGui::kUpKey, "", "PID", true},
      {"Space chooses", HeadlessGui::kSpaceKey, "", "PI", false},
  };
  for (const Step& step : steps) {
    if (step.key != 0) press(step.key);
    if (step.text[0] != '\0') type(step.text);
    gui.frame(*app);
    EXPECT_EQ(controller, step.value) << step.name;
    EXPECT_EQ(page().card_focus.list.open, step.open) << step.name;
    EXPECT_EQ(held(), CardFocus::Held::Choice) << step.name;
  }
  EXPECT_TRUE(workers.bodies.empty());  // Enter on a drop-down computes nothing
  // Tab in the open list chooses the highlighted entry and goes on to Compute.
  press(HeadlessGui::kSpaceKey);
  press(HeadlessGui::kUpKey);
  press(HeadlessGui::kTabKey);
  EXPECT_EQ(controller, "P");
  EXPECT_FALSE(page().card_focus.list.open);
  EXPECT_EQ(held(), CardFocus::Held::Compute);
  press(HeadlessGui::kEnterKey);
  EXPECT_EQ(workers.bodies.size(), 1u);
  // Shift+Tab comes back to the drop-down; a click anywhere takes its focus.
  press(HeadlessGui::kTabKey, /*shift=*/true);
  EXPECT_EQ(held(), CardFocus::Held::Choice);
  gui.click_on_nothing(*app);
  EXPECT_EQ(held(), CardFocus::Held::None);
  press(HeadlessGui::kDownKey);
  EXPECT_EQ(controller, "P");
}

// Enter in a box computes, and the box gives up the typing focus as a one-line box does, but the
// card's place stays with it: Tab goes on to the next box, not back to the first, until a click
// takes the place away.
TEST_F(KeyboardPage, EnterInABoxComputesAndTabGoesOnFromIt) {
  open("ctrl_lqr");
  press(HeadlessGui::kTabKey);
  type("2");
  press(HeadlessGui::kEnterKey);
  EXPECT_EQ(field("A").value, "2");
  EXPECT_EQ(workers.bodies.size(), 1u);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  press(HeadlessGui::kTabKey);
  type("7");
  EXPECT_EQ(field("A").value, "2");
  EXPECT_EQ(field("B").value, "7");
  press(HeadlessGui::kEnterKey);
  EXPECT_TRUE(page().card_focus.left_box);
  gui.click_on_nothing(*app);
  EXPECT_FALSE(page().card_focus.left_box);
}

// Escape in a box ends its editing and keeps what was typed, also the characters that reach the
// GUI in Escape's own frame (the GUI would put back the text the box had when it took the focus);
// Tab goes on from that box, as after Enter, and nothing is computed.
TEST_F(KeyboardPage, EscapeInABoxKeepsTheEditAndTabGoesOnFromIt) {
  open("ctrl_lqr");
  press(HeadlessGui::kTabKey);
  type("2");
  ImGui::GetIO().AddInputCharactersUTF8(".5");
  EXPECT_TRUE(take_key_press(*app, HeadlessGui::kEscapeKey, /*command=*/false));
  gui.frame(*app);
  EXPECT_EQ(field("A").value, "2.5");
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  EXPECT_TRUE(workers.bodies.empty());
  gui.frame(*app);
  press(HeadlessGui::kTabKey);
  type("7");
  EXPECT_EQ(field("A").value, "2.5");
  EXPECT_EQ(field("B").value, "7");
}

// A resize that makes the form one column moves Q, the right-hand box, below A: it keeps the
// typing focus and its caret, and what is typed next lands after what was typed before.
TEST_F(KeyboardPage, ABoxMovedByAResizeKeepsTheFocus) {
  open("ctrl_lyapunov");
  press(HeadlessGui::kTabKey);
  press(HeadlessGui::kTabKey);
  type("5");
  ASSERT_EQ(field("Q").value, "5");
  for (const float width : {760.0f, 1320.0f, 1000.0f}) {
    ImGui::GetIO().DisplaySize = ImVec2(width, 520.0f);
    gui.frame(*app);
    type("6");
  }
  EXPECT_EQ(field("Q").value, "5666");
  EXPECT_EQ(field("A").value, field("A").example_value);
}

// An optional drop-down lists its default first: the letters and arrows reach it as an entry.
TEST_F(KeyboardPage, AnOptionalDropDownStepsThroughItsDefault) {
  open("ctrl_feedback_connection");
  std::string& sign = field("sign").value;
  ASSERT_EQ(sign, "");
  press(HeadlessGui::kTabKey, /*shift=*/true);
  press(HeadlessGui::kTabKey, /*shift=*/true);
  ASSERT_EQ(held(), CardFocus::Held::Choice);
  type("p");
  EXPECT_EQ(sign, "positive");
  press(HeadlessGui::kUpKey);
  EXPECT_EQ(sign, "negative");
  press(HeadlessGui::kUpKey);
  EXPECT_EQ(sign, "");
  type("N");
  EXPECT_EQ(sign, "negative");
}

TEST(DropDownEntries, ALetterMovesToTheNextEntryThatStartsWithIt) {
  const std::vector<DropDownEntry> entries = {
      {"\u2014 default \u2014", ""}, {"PI", "PI"}, {"P", "P"}, {"\u00c9tape", "x"}, {"pid", "pid"}};
  struct Case {
    std::size_t from;
    char32_t letter;
    std::size_t to;
  };
  for (const Case& c : {Case{0, U'p', 1}, Case{1, U'p', 2}, Case{2, U'P', 4}, Case{4, U'p', 1},
                        Case{1, U'\u00e9', 3}, Case{3, U'z', 3}, Case{5, U'p', 1}, Case{5, U'z', 5}}) {
    EXPECT_EQ(entry_for_letter(entries, c.from, c.letter), c.to)
        << c.from << " " << static_cast<int>(c.letter);
  }
  EXPECT_EQ(entry_of(entries, "P"), 2u);
  EXPECT_EQ(entry_of(entries, "pi"), entries.size());
}

}  // namespace keyboard_walk_test
