// Typing right after the keyboard focus moves: Tab and Shift+Tab between the page's boxes, on to
// Compute and back, Ctrl+K. The box that takes the focus ignores the characters of the frame in
// which it takes it, so the window's input queue hands no input over while `typing_focus_moves`
// says the focus is moving; every character typed after the move must reach that box.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/navigation.h"
#include "platform/input_queue.h"
#include "window_fixtures.h"

namespace typing_focus_test {

using namespace window_test;

class TypingAfterAFocusMove : public ::testing::Test {
 protected:
  static constexpr int kTabKey = 258;
  static constexpr int kMostFramesOfAMove = 3;

  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
  HeadlessGui gui;

  TypingAfterAFocusMove() {
    ImGui::GetIO().KeyMap[ImGuiKey_Tab] = kTabKey;
    open_capability(*app, kOwnModelId, "ctrl_pade", false);
    gui.frame(*app);
  }

  // Frames without input while the focus moves, as the input queue holds it back; false when the
  // move never ends.
  bool wait_for_the_focus() {
    for (int frame = 0; frame < kMostFramesOfAMove; ++frame) {
      if (!typing_focus_moves(focus_requested(*app))) return true;
      gui.frame(*app);
    }
    return !typing_focus_moves(focus_requested(*app));
  }

  // `text` typed at once after the focus has moved, then the key released.
  void type(const char* text) {
    ASSERT_TRUE(wait_for_the_focus());
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[kTabKey] = false;
    io.KeyShift = false;
    io.AddInputCharactersUTF8(text);
    gui.frame(*app);
    gui.frame(*app);
  }

  // A Tab pressed in a frame of its own, as the input queue hands it over: after the last move
  // has ended and the key was released.
  void tab(bool shift = false) {
    ASSERT_TRUE(wait_for_the_focus());
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[kTabKey] = false;
    gui.frame(*app);
    io.KeyShift = shift;
    io.KeysDown[kTabKey] = true;
    gui.frame(*app);
  }

  void focus(const char* symbol) {
    app->focus_input = symbol;
    gui.frame(*app);
  }

  std::string value(const char* symbol) {
    for (const InputField& field : app->capability_page()->form.fields) {
      if (field.symbol == symbol) return field.value;
    }
    return "no such input";
  }
};

TEST_F(TypingAfterAFocusMove, TabBetweenBoxesBothWays) {
  focus("theta");
  type("5");
  EXPECT_EQ(value("theta"), "5");
  tab();
  type("12");  // into n, its text selected by the Tab
  EXPECT_EQ(value("n"), "12");
  tab(/*shift=*/true);
  type("34");
  EXPECT_EQ(value("theta"), "34");
  EXPECT_EQ(value("n"), "12");
}

TEST_F(TypingAfterAFocusMove, TabFromComputeBackIntoTheBoxes) {
  focus("n");
  type("3");
  tab();  // from the last box on to Compute, where typing goes nowhere
  type("7");
  EXPECT_EQ(value("n"), "3");
  EXPECT_TRUE(app->capability_page()->card_focus.held == CardFocus::Held::Compute);
  tab();  // back to the first box
  type("12");
  EXPECT_EQ(value("theta"), "12");

  tab();
  type("9");
  tab();                // on to Compute again
  tab(/*shift=*/true);  // back to the last box: the one edited last, its text wholly replaced
  type("4");
  EXPECT_EQ(value("n"), "4");
  EXPECT_EQ(value("theta"), "12");
}

// Typed into the search box, left with a click on nothing, then Ctrl+K again: the text typed
// replaces the search.
TEST_F(TypingAfterAFocusMove, CtrlKSelectsTheSearchText) {
  ASSERT_TRUE(take_key_press(*app, 'K', /*command=*/true));
  gui.frame(*app);
  type("lqr");
  gui.click_on_nothing(*app);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  ASSERT_TRUE(take_key_press(*app, 'K', /*command=*/true));
  gui.frame(*app);
  type("pade");
  EXPECT_EQ(app->search_text, "pade");
}

// Ctrl+K or Ctrl+L pressed again while its box is being edited: the text typed between stays
// only until the second press, which selects it, so the next typing replaces it.
TEST_F(TypingAfterAFocusMove, CtrlKOrCtrlLTwiceInARowSelectsTheBoxBeingEdited) {
  struct Case {
    int key;
    std::string App::*text;
    const char* first;
    const char* second;
  };
  for (const Case& c :
       {Case{'K', &App::search_text, "lqr", "zoh"}, Case{'L', &App::ask_text, "abc", "xyz"}}) {
    SCOPED_TRACE(static_cast<char>(c.key));
    for (const char* typed : {c.first, c.second}) {
      ASSERT_TRUE(take_key_press(*app, c.key, /*command=*/true));
      gui.frame(*app);
      type(typed);
      EXPECT_EQ((*app).*c.text, typed);
    }
  }
}

}  // namespace typing_focus_test
