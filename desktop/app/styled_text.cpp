#include "app/styled_text.h"

#include <algorithm>
#include <cfloat>

#include "imgui_internal.h"
#include "text/utf8.h"

namespace ob::desktop {
namespace {

struct Piece {
  const TextRun* run;
  std::string_view text;
  float x;
  int line;
};

float run_size(const TextRun& run) {
  return run.size > 0.0f ? run.size : run.font->FontSize;
}

float text_width(const TextRun& run, std::string_view text) {
  return run.font->CalcTextSizeA(run_size(run), FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// Words with the blanks after them, so that a line may end in blanks that overhang it; a line
// break ends its word. Lines break only there: never after a full stop or comma inside a word, as
// in a number (0.75) or an address (support@ombrix.example).
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    } else if (text[end] == '\n') {
      ++end;
    } else {
      end = text.find_first_not_of(' ', end);
      if (end != std::string_view::npos && text[end] == '\n') ++end;
      if (end == std::string_view::npos) end = text.size();
    }
    out.push_back(text.substr(start, end - start));
    start = end;
  }
  return out;
}

bool is_hyphen(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u2013' || c == U'\u2014';
}

// A word cut after each hyphen or dash that stands between two of its characters: where a word
// wider than a line may break ("first-order-" / "plus-dead-time").
std::vector<std::string_view> after_hyphens(std::string_view word) {
  const std::size_t visible_end = word.find_last_not_of(' ') + 1;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < visible_end) {
    std::size_t length = 1;
    const char32_t c = text::decode_code_point(word, at, &length);
    at += length;
    if (is_hyphen(c) && at - length > start && at < visible_end) {
      parts.push_back(word.substr(start, at - start));
      start = at;
    }
  }
  parts.push_back(word.substr(start));
  return parts;
}

// A text's width without the blanks at its end.
float visible_width(const TextRun& run, std::string_view text) {
  return text_width(run, text.substr(0, text.find_last_not_of(' ') + 1));
}

bool ends_line(std::string_view word) {
  return !word.empty() && word.back() == '\n';
}

std::string_view without_line_break(std::string_view word) {
  return ends_line(word) ? word.substr(0, word.size() - 1) : word;
}

class Placer {
 public:
  explicit Placer(float wrap_width) : wrap_(std::max(wrap_width, 1.0f)) {}

  void place(const TextRun& run, std::string_view word) {
    const bool breaks = ends_line(word);
    word = without_line_break(word);
    if (!run.whole_words && visible_width(run, word) > wrap_) {
      for (std::string_view part : after_hyphens(word)) place_part(run, part);
    } else {
      place_part(run, word);
    }
    if (breaks) new_line();
  }

  const std::vector<Piece>& pieces() const { return pieces_; }
  int lines() const { return line_ + 1; }

 private:
  void new_line() {
    ++line_;
    x_ = 0.0f;
  }

  // A word, or a piece of a word wider than a line, on this line when it fits, else on the next.
  void place_part(const TextRun& run, std::string_view part) {
    const float width = visible_width(run, part);
    if (x_ > 0.0f && x_ + width > wrap_) new_line();
    if (width <= wrap_ - x_ || run.whole_words) {
      pieces_.push_back({&run, part, x_, line_});
      x_ += text_width(run, part);
    } else {
      place_characters(run, part);
    }
  }

  // A piece wider than a whole line, cut after the last character that fits.
  void place_characters(const TextRun& run, std::string_view word) {
    std::size_t start = 0;
    std::size_t at = 0;
    float x = x_;
    while (at < word.size()) {
      std::size_t length = 1;
      text::decode_code_point(word, at, &length);
      const float width = text_width(run, word.substr(at, length));
      if (x + width > wrap_ && at > start) {
        pieces_.push_back({&run, word.substr(start, at - start), x_, line_});
        new_line();
        x = 0.0f;
        start = at;
      }
      x += width;
      at += length;
    }
    pieces_.push_back({&run, word.substr(start), x_, line_});
    x_ = x;
  }

  float wrap_;
  float x_ = 0.0f;
  int line_ = 0;
  std::vector<Piece> pieces_;
};

}  // namespace

std::vector<std::string_view> wrapped_lines(const TextRun& run, float wrap_width) {
  Placer placer(wrap_width);
  for (std::string_view word : words(run.text)) placer.place(run, word);
  std::vector<std::string_view> lines(static_cast<std::size_t>(placer.lines()));
  for (const Piece& piece : placer.pieces()) {
    std::string_view& line = lines[static_cast<std::size_t>(piece.line)];
    // The pieces of a line follow each other in the text.
    const char* begin = line.empty() ? piece.text.data() : line.data();
    line = std::string_view(begin, static_cast<std::size_t>(piece.text.data() + piece.text.size() - begin));
  }
  for (std::string_view& line : lines) line = line.substr(0, line.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<std::string_view> wrapped_lines(std::string_view text, ImFont* font, float wrap_width) {
  return wrapped_lines(TextRun{text, font, 0}, wrap_width);
}

float size_fitting_words(std::string_view text, ImFont* font, float wrap_width, float least_size) {
  const TextRun run{text, font, 0};
  float widest = 0.0f;
  for (std::string_view word : words(text))
    widest = std::max(widest, visible_width(run, without_line_break(word)));
  if (widest <= wrap_width) return font->FontSize;
  return std::max(font->FontSize * wrap_width / widest, least_size);
}

void styled_label(std::span<const TextRun> runs, float wrap_width) {
  Placer placer(wrap_width);
  for (const TextRun& run : runs) {
    for (std::string_view word : words(run.text)) placer.place(run, word);
  }
  const std::vector<Piece>& pieces = placer.pieces();
  std::vector<float> ascent(placer.lines(), 0.0f);
  std::vector<float> descent(placer.lines(), 0.0f);
  std::vector<float> placed(placer.lines(), 0.0f);  // the tallest run placed by its box
  float width = 0.0f;
  for (const Piece& piece : pieces) {
    const ImFont* font = piece.run->font;
    const float scale = run_size(*piece.run) / font->FontSize;
    if (piece.run->place == RunPlace::Baseline) {
      ascent[piece.line] = std::max(ascent[piece.line], font->Ascent * scale);
      descent[piece.line] = std::max(descent[piece.line], -font->Descent * scale);
    } else {
      placed[piece.line] = std::max(placed[piece.line], run_size(*piece.run));
    }
    width = std::max(width, piece.x + text_width(*piece.run, piece.text));
  }
  std::vector<float> top(placer.lines(), 0.0f);
  std::vector<float> line_height(placer.lines(), 0.0f);
  float height = 0.0f;
  for (int line = 0; line < placer.lines(); ++line) {
    top[line] = height;
    line_height[line] = std::max(ascent[line] + descent[line], placed[line]);
    height += line_height[line];
  }
  // The top of a piece's text box, from the top of the label.
  const auto text_top = [&](const Piece& piece) {
    const ImFont* font = piece.run->font;
    const float size = run_size(*piece.run);
    const float room = line_height[piece.line] - size;
    switch (piece.run->place) {
      case RunPlace::Top: return top[piece.line];
      case RunPlace::Centre: return top[piece.line] + room * 0.5f;
      case RunPlace::Bottom: return top[piece.line] + room;
      case RunPlace::Baseline: break;
    }
    const float baseline_room = line_height[piece.line] - ascent[piece.line] - descent[piece.line];
    return top[piece.line] + baseline_room * 0.5f + ascent[piece.line] - font->Ascent * size / font->FontSize;
  };

  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 origin = window->DC.CursorPos;
  const ImRect box(origin, ImVec2(origin.x + width, origin.y + height));
  ImGui::ItemSize(box.GetSize());
  if (!ImGui::ItemAdd(box, 0)) return;
  for (const Piece& piece : pieces) {
    ImFont* font = piece.run->font;
    const ImVec2 at(origin.x + piece.x, origin.y + text_top(piece));
    window->DrawList->AddText(font, run_size(*piece.run), at, piece.run->colour, piece.text.data(),
                              piece.text.data() + piece.text.size());
  }
}

}  // namespace ob::desktop
