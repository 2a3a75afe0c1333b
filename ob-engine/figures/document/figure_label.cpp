#include "figures/document/figure_label.h"

#include <algorithm>
#include <cmath>

#include "figures/document/number_forms.h"

namespace ob::figures {
namespace {

constexpr std::size_t kMostEntries = 4;
constexpr std::string_view kMore = "\xE2\x80\xA6";

// How much of the label is written: the parts kept, the entries each part's list shows, and the
// precision of every number: 0 the part's digits, four as in the answer's texts (or the plain
// number when it is as precise and no longer: "1234567", not "1.235e6"), 1 the shortest text with
// those digits ("1.5e5" for 1.5e+05), 2 and 3 the shortest with one and two digits fewer.
struct Detail {
  std::size_t parts = 0;
  std::vector<std::size_t> entries;  // by part
  int precision = 0;
};
constexpr int kFewestDigitsPrecision = 3;

std::string number_text(double x, int most, int precision, TextFace face) {
  if (precision == 0) return fig_number_forms(x, most, most).front();
  const int digits = precision == 1 ? most : most + 1 - precision;
  std::string shortest;
  for (std::string& form : fig_number_forms(x, digits, digits)) {
    if (shortest.empty() || fig_text_width(form, face, 1) < fig_text_width(shortest, face, 1))
      shortest = std::move(form);
  }
  return shortest;
}

std::string value_text(const LabelPart& part, std::size_t entries, int precision, TextFace face) {
  using Kind = LabelPart::Kind;
  std::string text;
  switch (part.kind) {
    case Kind::Number: text = number_text(part.numbers.front(), part.digits, precision, face); break;
    case Kind::Complex: {
      const double re = part.numbers[0];
      const double im = part.numbers[1];
      text = number_text(re, part.digits, precision, face);
      if (im != 0.0)
        text += (im < 0 ? " - " : " + ") + number_text(std::fabs(im), part.digits, precision, face) + "i";
      break;
    }
    case Kind::List: {
      const std::size_t shown = std::min(part.numbers.size(), entries);
      text = "[";
      for (std::size_t i = 0; i < shown; ++i)
        text += (i > 0 ? ", " : "") + number_text(part.numbers[i], part.digits, precision, face);
      text += (shown < part.numbers.size() ? ", " + std::string(kMore) : std::string()) + "]";
      break;
    }
    case Kind::Text: text = part.text; break;
  }
  return part.unit.empty() ? text : text + " " + part.unit;
}

std::string label_written(const FigureLabel& label, const Detail& detail, TextFace face) {
  std::string text;
  for (std::size_t i = 0; i < std::min(detail.parts, label.parts.size()); ++i) {
    const LabelPart& part = label.parts[i];
    if (i > 0) text += label.separator;
    text += (part.name.empty() ? std::string() : part.name + " = ") +
            value_text(part, detail.entries[i], detail.precision, face);
  }
  return text;
}

// Each part's list at its first four entries.
std::vector<std::size_t> full_lists(const FigureLabel& label) {
  std::vector<std::size_t> entries;
  for (const LabelPart& part : label.parts) entries.push_back(std::min(part.numbers.size(), kMostEntries));
  return entries;
}

// One entry fewer in the last list of the kept parts that shows more than one; false when none does.
bool one_entry_fewer(const FigureLabel& label, std::size_t parts, std::vector<std::size_t>& entries) {
  for (std::size_t i = parts; i-- > 0;) {
    if (label.parts[i].kind != LabelPart::Kind::List || entries[i] <= 1) continue;
    --entries[i];
    return true;
  }
  return false;
}

}  // namespace

LabelPart fig_number_part(std::string name, double value, std::string unit) {
  return {std::move(name), LabelPart::Kind::Number, {value}, {}, std::move(unit)};
}

LabelPart fig_text_part(std::string name, std::string text) {
  return {std::move(name), LabelPart::Kind::Text, {}, std::move(text), {}};
}

std::string fig_label_text(const FigureLabel& label) {
  return label_written(label, {label.parts.size(), full_lists(label), 0}, TextFace::Mono);
}

std::string fig_fit_label(const FigureLabel& label, TextFace face, double size, double width) {
  if (label.parts.empty()) return {};
  const auto fits = [&](const std::string& text) { return fig_text_width(text, face, size) <= width; };
  // Every part at four digits, the lists shorter entry by entry from the last; then the same
  // without the last part, down to the first alone.
  std::vector<std::size_t> entries;
  for (std::size_t parts = label.parts.size(); parts >= 1; --parts) {
    entries = full_lists(label);
    do {
      for (int precision : {0, 1}) {
        std::string text = label_written(label, {parts, entries, precision}, face);
        if (fits(text)) return text;
      }
    } while (one_entry_fewer(label, parts, entries));
  }
  // The first part alone with its first entry: fewer digits, then a shorter name.
  for (int precision = 2; precision <= kFewestDigitsPrecision; ++precision) {
    std::string text = label_written(label, {1, entries, precision}, face);
    if (fits(text)) return text;
  }
  FigureLabel value_alone{{label.parts.front()}, {}};
  value_alone.parts.front().name.clear();
  const std::string value = label_written(value_alone, {1, entries, kFewestDigitsPrecision}, face);
  const std::string name =
      fig_fit_text(label.parts.front().name, face, size, width - fig_text_width(" = " + value, face, size));
  return name.empty() ? value : name + " = " + value;
}

}  // namespace ob::figures
