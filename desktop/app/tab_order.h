#pragma once
// The Tab order of a capability page's input card. The GUI's own Tab reaches text boxes only;
// here Tab and Shift+Tab go through every place of the card as it stands on the page (text
// boxes, drop-downs, then Compute) and round from the last to the first. The GUI gives a
// drop-down or Compute no keyboard focus of its own: the card holds it for them and draws its
// ring.

#include <cstddef>
#include <optional>
#include <vector>

#include "app/drop_down.h"

namespace ob::desktop {

// What the card keeps of the keyboard from one frame to the next (in its page).
struct CardFocus {
  enum class Held { None, Choice, Compute };
  Held held = Held::None;               // the drop-down or Compute that holds the focus
  std::size_t held_place = 0;           // its place in the Tab order
  std::optional<std::size_t> next_box;  // the place of the text box that takes the focus next frame
  // The text box left by Enter (which computed) or Escape: the box gives up the GUI's focus, yet
  // the card's place stays there (Tab goes on from it, and the answer brought into view keeps it
  // on screen) until a click, a box in use or Tab moves it.
  std::optional<std::size_t> left_box;
  bool reveal = false;  // Tab has just given the focus to the drop-down or Compute
  ListState list;       // the drop-down list open last frame, if any

  // Enter goes to a drop-down (it opens its list or chooses from it) and computes nothing.
  bool takes_enter() const { return held == Held::Choice || list.open; }
};

// Where a place of the card stands on screen, top to bottom.
struct PlaceSpan {
  float top = 0.0f;
  float bottom = 0.0f;
};

// The card's places, recorded as the card draws them; Compute comes after the last input.
class TabOrder {
 public:
  // A click or a box in use anywhere takes the focus from a drop-down or Compute.
  explicit TabOrder(CardFocus& focus);

  // Before a text box is drawn: Tab gave it the focus.
  bool box_takes_focus() const { return requested_box_ == places_.size(); }
  // After the text box is drawn; `left_by_key`: Enter or Escape in it has just ended its editing.
  void add_box(bool left_by_key);
  // Before a drop-down is drawn: it holds the focus.
  bool choice_held() const { return held(CardFocus::Held::Choice); }
  // The drop-down or Compute that holds the focus has just taken it: it is brought into view, as
  // the GUI brings a text box that Tab focuses.
  bool reveals() const { return reveal_; }
  // After the drop-down is drawn; `keyed`: the keyboard acted on it, so it holds the focus.
  void add_choice(bool keyed);
  ListState& list() { return focus_.list; }

  // After the last input: Tab or Shift+Tab moves the focus to the next or the previous place,
  // when the focus is in the card or nowhere else than on its page.
  void take_tab();
  // Compute holds the focus (drawn after `take_tab`).
  bool compute_held() const { return focus_.held == CardFocus::Held::Compute; }
  // Where the input that holds the focus stands on screen (a text box being edited or entered, or
  // a drop-down), if one does.
  std::optional<PlaceSpan> focus_span() const;

 private:
  struct Place {
    bool box;
    bool active;  // the text box is being edited
    PlaceSpan span;
  };

  bool held(CardFocus::Held kind) const { return focus_.held == kind && focus_.held_place == places_.size(); }
  std::optional<std::size_t> focused_place() const;

  CardFocus& focus_;
  std::optional<std::size_t> requested_box_;
  bool reveal_;
  std::vector<Place> places_;
};

}  // namespace ob::desktop
