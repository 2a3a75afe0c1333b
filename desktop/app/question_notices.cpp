/*
 * Draws the cards that follow a question and builds the sentences on them. Rows are laid out as
 * they are drawn, and a click on a link is passed back as a model id and key for the caller to act
 * on; no page is opened here. The text and list helpers draw nothing: they work out their result
 * on each call from the prefill and the page's present form, so no state is kept between frames.
 */
#include "app/question_notices.h"

#include <cfloat>
#include <functional>

#include "app/fonts.h"
#include "app/question_flow.h"
#include "app/widgets.h"
#include "imgui.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

// The width on a single line at the font's own size, since a wrap width of 0 turns wrapping off.
// Both ends are passed because a view need not end in a zero byte.
float text_width(std::string_view text, ImFont* font) {
  return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// A row that wraps: a small muted lead text, then one link per hit, each on the current line
// when it fits and on the next one otherwise.
CapabilityLink links_row(std::string_view lead, const std::vector<SearchHit>& hits, const Palette& palette,
                         const std::function<std::string(const SearchHit&)>& text_of) {
  ImFont* small = font(FontFamily::Proportional, kSmallEm);
  ImFont* body = font(FontFamily::Proportional, kBodyEm);
  label(lead, small, palette.muted);
  CapabilityLink clicked;
  for (const SearchHit& hit : hits) {
    const std::string text = text_of(hit);
    // Measured in the font the link is drawn in, as the line is chosen before the link is drawn.
    same_line_if_room(text_width(text, body));
    if (link(text, body, palette.accent, hit.key)) {
      // No return here: the links after the clicked one must still be drawn in this frame.
      clicked = {std::string(hit.model_id), hit.key};
    }
  }
  return clicked;
}

std::string titled_with_model(const SearchHit& hit) {
  return hit.title + " (" + hit.model_display + ")";
}

void question_line(std::string_view question, ImU32 muted) {
  wrapped_label("Your question: " + quoted_question(question), font(FontFamily::MathItalic, kBodyEm), muted);
}

void read_as_row(std::string_view title, bool own, const Palette& palette) {
  ImFont* bold = font(FontFamily::Bold, kBodyEm);
  label("Read as:", bold);
  same_line_if_room(text_width(title, bold));
  wrapped_label(title, bold, palette.accent);
  if (own) return;
  ImFont* small = font(FontFamily::Proportional, kSmallEm);
  same_line_if_room(text_width("(your choice)", small));
  label("(your choice)", small, palette.muted);
}

// A list or matrix among the inputs' ", " is bracketed, so that its commas are not read as the
// next input's ("B = 0, 1, R = 1").
std::string bracketed_list(const std::string& value) {
  // "0, 1" becomes "[0, 1]", while "[0, 1]" and "5" stay as they are.
  const bool list = value.find_first_of(",;") != std::string::npos && !value.starts_with('[');
  return list ? "[" + value + "]" : value;
}

}  // namespace

CapabilityLink ask_notice_card(const AskNotice& notice, const Palette& palette) {
  label("Not read", font(FontFamily::Bold, kBodyEm));
  question_line(notice.question, palette.muted);
  wrapped_label(notice.message, font(FontFamily::Proportional, kBodyEm), palette.bad);
  if (notice.hits.empty()) return std::nullopt;
  return links_row("Closest capabilities:", notice.hits, palette, titled_with_model);
}

CapabilityLink reading_card(const CapabilityPage& page, bool own, const AskPrefill& prefill,
                            const Palette& palette) {
  read_as_row(page.title, own, palette);
  question_line(prefill.question, palette.muted);
  // The message concerns the capability the question was read as, so the page of another reading
  // leaves it out.
  if (own && !prefill.answered && !prefill.message.empty()) {
    wrapped_label(prefill.message, font(FontFamily::Proportional, kBodyEm), palette.bad);
  }
  if (const std::string values = reading_values_line(page, own, prefill); !values.empty())
    wrapped_label(values, font(FontFamily::Proportional, kSmallEm), palette.muted);
  const std::string_view model_id = page.model_entry->id;
  const std::vector<SearchHit> others = other_readings(prefill, model_id, page.key);
  if (others.empty()) return std::nullopt;
  // The model is named only on links that lead to a different model than the page's.
  return links_row("Or read as:", others, palette, [model_id](const SearchHit& hit) {
    return hit.model_id == model_id ? hit.title : titled_with_model(hit);
  });
}

std::string quoted_question(std::string_view question) {
  constexpr std::size_t kMostCharacters = 200;
  std::size_t end = 0;
  // Counts code points but advances in bytes, so that the cut does not split a character. With 201
  // ASCII letters the loop stops at byte 200 and the last letter gives way to the ellipsis; 200
  // letters come back whole.
  for (std::size_t characters = 0; end < question.size() && characters < kMostCharacters; ++characters) {
    end += text::utf8_sequence_length(static_cast<unsigned char>(question[end]));
  }
  // A sequence broken off at the end of the text can carry `end` past the size, so equality would
  // not be enough.
  if (end >= question.size()) return std::string(question);
  return std::string(text::trim_white_space(question.substr(0, end))) + "\u2026";
}

// Inputs B with "0, 1" and R with "1", both without a unit, give "Read from the question: B = [0,
// 1], R = 1." The caller checks for an empty list first, which would leave the sentence without
// values.
std::string read_from_question_line(const std::vector<PrefillInput>& inputs) {
  std::string line = "Read from the question: ";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i > 0) line += ", ";
    line += inputs[i].symbol + " = " + bracketed_list(inputs[i].value);
    if (!inputs[i].unit.empty()) line += " " + inputs[i].unit;
  }
  return line + ".";
}

std::string reading_values_line(const CapabilityPage& page, bool own, const AskPrefill& prefill) {
  // The reading's own page lists the inputs unfiltered; another reading's are matched against its
  // form, whose chosen result is skipped.
  const std::vector<PrefillInput> taken =
      own ? prefill.inputs : inputs_taken(page.form, reading_inputs(prefill, page.model_entry->id, page.key));
  if (!taken.empty()) return read_from_question_line(taken);
  // Another reading given nothing computes its worked example: said, so that the answer below is
  // not taken for the question's.
  return own ? std::string() : std::string(kNoValuesTakenLine);
}

std::vector<SearchHit> other_readings(const AskPrefill& prefill, std::string_view model_id,
                                      std::string_view key) {
  std::vector<SearchHit> others;
  const auto keep = [&](const SearchHit& hit) {
    // Dropped only when model and key both match, so the same key in another model stays on offer.
    if (hit.model_id != model_id || hit.key != key) others.push_back(hit);
  };
  keep(prefill.hit);
  for (const SearchHit& hit : prefill.alternatives) keep(hit);
  return others;
}

}  // namespace ob::desktop
