// Text pasted into the window's one-line boxes: the tabs and line breaks of spreadsheet cells and
// of several lines become separators, never nothing.

#include "app/pasted_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/navigation.h"
#include "window_fixtures.h"

namespace {

using namespace window_test;

TEST(PastedText, BreaksBecomeTheBoxsSeparator) {
  struct Case {
    const char* clipboard;
    const char* blank_box;
    const char* list_box;
    const char* matrix_box;
  };
  const Case cases[] = {
      {"0.5\t2", "0.5 2", "0.5, 2", "0.5, 2"},
      {"1\t6\n11\t6", "1 6 11 6", "1, 6, 11, 6", "1, 6; 11, 6"},
      // A spreadsheet's rows end in CR LF, the last one too.
      {"0\t1\r\n-2\t-3\r\n", "0 1 -2 -3", "0, 1, -2, -3", "0, 1; -2, -3"},
      {"1\n\n2\r\n\r\n3", "1 2 3", "1, 2, 3", "1; 2; 3"},  // blank lines between rows count once
      {"\n  peak time with zeta = 0.5\nand wn = 4  \n", "peak time with zeta = 0.5 and wn = 4",
       "peak time with zeta = 0.5, and wn = 4", "peak time with zeta = 0.5; and wn = 4"},
      {"1 \t \t 2", "1 2", "1, 2", "1, 2"},  // one run, whatever its blanks
      {"1,\n2", "1, 2", "1, 2", "1, 2"},     // the text separates already
      {"1\n, 2", "1, 2", "1, 2", "1, 2"},
      {"1 2;\n3 4", "1 2; 3 4", "1 2; 3 4", "1 2; 3 4"},
      {"[[1, 2],\n [3, 4]]", "[[1, 2], [3, 4]]", "[[1, 2], [3, 4]]", "[[1, 2], [3, 4]]"},
      {"[\n1, 2\n]", "[1, 2]", "[1, 2]", "[1, 2]"},
      {"no break", "no break", "no break", "no break"},
      {"\t\n", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pasted_text(c.clipboard, kBlankSeparator), c.blank_box) << c.clipboard;
    EXPECT_EQ(pasted_text(c.clipboard, kListSeparator), c.list_box) << c.clipboard;
    EXPECT_EQ(pasted_text(c.clipboard, kMatrixSeparator), c.matrix_box) << c.clipboard;
  }
}

// Ctrl+A and Ctrl+V in the page's input boxes, through the GUI and its clipboard reader.
class Pasting : public ::testing::Test {
 protected:
  static constexpr int kKeyA = 'A';
  static constexpr int kKeyV = 'V';

  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
  HeadlessGui gui;

  Pasting() {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_A] = kKeyA;
    io.KeyMap[ImGuiKey_V] = kKeyV;
    io.GetClipboardTextFn = [](void*) { return clipboard(); };
    separate_pasted_text(io);
  }

  static const char*& clipboard() {
    static const char* text = "";
    return text;
  }

  void ctrl_tap(int key) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    io.KeysDown[key] = true;
    gui.frame(*app);
    io.KeysDown[key] = false;
    io.KeyCtrl = false;
    gui.frame(*app);
  }

  // The input's text after its whole text was replaced by a paste of `text`.
  std::string pasted_into(const char* key, const char* symbol, const char* text) {
    open_capability(*app, kOwnModelId, key, false);
    app->focus_input = symbol;
    for (int frame = 0; frame < 3; ++frame) gui.frame(*app);
    clipboard() = text;
    ctrl_tap(kKeyA);
    ctrl_tap(kKeyV);
    for (const InputField& field : app->capability_page()->form.fields) {
      if (field.symbol == symbol) return field.value;
    }
    return "no such input";
  }
};

TEST_F(Pasting, CellsPastedIntoANumberStayApart) {
  EXPECT_EQ(pasted_into("ctrl_pade", "theta", "0.5\t2"), "0.5 2");
}

// The faces have no full-width glyphs: pasted, they would draw as "?.?".
TEST_F(Pasting, FullWidthFormsArePastedInAscii) {
  EXPECT_EQ(pasted_into("ctrl_pade", "theta", "\uFF10.\uFF15"), "0.5");
}

TEST_F(Pasting, RowsPastedIntoAListBecomeItsItems) {
  EXPECT_EQ(pasted_into("ctrl_routh_hurwitz", "coefficients", "1\t6\n11\t6\n"), "1, 6, 11, 6");
}

TEST_F(Pasting, RowsPastedIntoAMatrixStayRows) {
  EXPECT_EQ(pasted_into("ctrl_lqr", "A", "0\t1\r\n-2\t-3\r\n"), "0, 1; -2, -3");
}

}  // namespace
