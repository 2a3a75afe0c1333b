#include "figures/reading/wording.h"

#include <algorithm>
#include <initializer_list>

#include "figures/reading/value_readers.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::figures {
namespace {

// The first character mapped by `map`, the rest unchanged.
template <class Map>
std::string with_first_mapped(std::string_view text, Map map) {
  if (text.empty()) return {};
  std::size_t length = 0;
  text::decode_code_point(text, 0, &length);
  return map(text.substr(0, length)) + std::string(text.substr(length));
}

std::string fig_lower_first_char(std::string_view text) {
  return with_first_mapped(text, text::to_lower_full);
}

// The first word (after leading white space) is one capital followed by lower-case letters only.
bool first_word_is_capitalized(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    if (!text::is_white_space(text::next_code_point(text, i))) {
      i = at;
      break;
    }
  }
  std::size_t letters = 0;
  bool ok = true;
  while (i < text.size()) {
    const char32_t c = text::next_code_point(text, i);
    if (text::is_white_space(c)) break;
    ok = ok && (letters == 0 ? text::is_uppercase(c) : text::is_lowercase(c));
    ++letters;
  }
  return ok && letters >= 2;
}

// The first word holds a sign or a digit that no word of prose holds ("s^2", "w_n", "G(s)", "x1"):
// it is a formula or a symbol, whose case is part of what it says.
bool starts_with_formula(std::string_view text) {
  constexpr std::u32string_view kFormulaSigns = U"^_=+*/<>()[]{}|0123456789";
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text::next_code_point(text, i);
    if (text::is_white_space(c) || c == U',' || c == U';' || c == U':' || c == U'.') return false;
    if (kFormulaSigns.find(c) != std::u32string_view::npos) return true;
  }
  return false;
}

// Whether a word of the text starts with one of the stems, ASCII letters compared without case.
bool names_a_word(std::string_view text, std::initializer_list<std::string_view> stems) {
  std::string word;
  const auto is_stem = [&] {
    return std::any_of(stems.begin(), stems.end(),
                       [&](std::string_view stem) { return word.starts_with(stem); });
  };
  for (const char c : text) {
    if (text::is_ascii_letter(static_cast<unsigned char>(c))) {
      word += text::ascii_lower(c);
      continue;
    }
    if (is_stem()) return true;
    word.clear();
  }
  return is_stem();
}

// A unit written in parentheses: one token with a slash ("rad/s", "1/s") or a percent sign.
bool names_a_unit(std::string_view inside) {
  if (inside == "%") return true;
  const std::size_t slash = inside.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < inside.size() &&
         inside.find(' ') == std::string_view::npos;
}

// The name without the word that says it is coefficients: the coefficients of the "numerator
// coefficients in z" are those of the "numerator in z".
std::string without_coefficients(std::string_view name) {
  std::string kept;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t end = std::min(name.find(' ', i), name.size());
    const std::string_view word = name.substr(i, end - i);
    if (!word.starts_with("coefficient")) kept += (kept.empty() ? "" : " ") + std::string(word);
    i = end + 1;
  }
  return kept;
}

// The last word of a name, in lower case.
std::string last_word(std::string_view name) {
  const std::size_t blank = name.rfind(' ');
  return text::to_lower_full(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

}  // namespace

std::string fig_name_in_words(std::string_view meaning) {
  std::string words;
  for (std::size_t i = 0; i < meaning.size();) {
    const bool group =
        meaning[i] == ' ' && i + 1 < meaning.size() && (meaning[i + 1] == '(' || meaning[i + 1] == '[');
    if (!group) {
      words += meaning[i++];
      continue;
    }
    // The group to its closing mark, nested ones within it.
    std::size_t end = i + 1;
    int depth = 0;
    for (; end < meaning.size(); ++end) {
      depth += meaning[end] == '(' || meaning[end] == '[';
      depth -= meaning[end] == ')' || meaning[end] == ']';
      if (depth == 0) break;
    }
    if (end == meaning.size()) {
      words += meaning.substr(i);  // unclosed: part of the text
      break;
    }
    if (meaning[i + 1] == '(' && names_a_unit(meaning.substr(i + 2, end - i - 2)))
      words += meaning.substr(i, end + 1 - i);
    i = end + 1;
  }
  const std::size_t clause = std::min({words.find(", "), words.find(": "), words.find("; ")});
  if (clause != std::string::npos) words.erase(clause);
  while (!words.empty() && (words.back() == ',' || words.back() == ':' || words.back() == ' '))
    words.pop_back();
  return words.empty() ? std::string(meaning) : words;
}

std::string fig_entry_of(std::string_view entry_part, std::string_view name, bool symbol) {
  std::string_view entry = entry_part;
  while (!entry.empty() && (entry.front() == ',' || entry.front() == ' ')) entry.remove_prefix(1);
  const bool article =
      !symbol && !starts_with_formula(name) && !text::to_lower_full(name).starts_with("the ");
  return std::string(entry) + " of " + (article ? "the " : "") + std::string(name);
}

std::string fig_output_words(const AnswerValues& values, const OutputRef& ref) {
  const AnswerValue* found = fig_find_value(values, ref.symbol);
  if (found == nullptr || found->meaning.empty()) return fig_output_ref_text(ref);
  const std::string name = fig_name_in_words(found->meaning);
  if (!ref.entry) return name;
  return fig_entry_of(", entry " + std::to_string(*ref.entry + 1), name, false);
}

std::string fig_output_name(const AnswerValues& values, const OutputRef& ref) {
  constexpr std::size_t kMostCharacters = 48;
  const AnswerValue* found = fig_find_value(values, ref.symbol);
  const bool meaning = found != nullptr && !found->meaning.empty();
  std::string name =
      fig_truncate_text(meaning ? fig_name_in_words(found->meaning) : ref.symbol, kMostCharacters);
  if (ref.entry) name += ", entry " + std::to_string(*ref.entry + 1);
  if (found != nullptr) name += fig_unit_part(found->unit);
  return name;
}

std::string fig_output_label(const AnswerValues& values, const OutputRef& ref) {
  // A symbol named by itself keeps its case, as a meaning that starts with a formula does.
  const AnswerValue* found = fig_find_value(values, ref.symbol);
  const std::string name = fig_output_name(values, ref);
  return found != nullptr && !found->meaning.empty() ? fig_capitalize(name) : name;
}

std::vector<std::string> fig_lines_labels(const AnswerValues& values, const std::vector<OutputRef>& refs) {
  const OutputRef& first = refs.front();
  const AnswerValue* found = fig_find_value(values, first.symbol);
  const std::string unit = found != nullptr ? fig_unit_part(found->unit) : std::string();
  const bool entries = std::all_of(refs.begin(), refs.end(), [&](const OutputRef& ref) {
    return ref.entry.has_value() && ref.symbol == first.symbol;
  });
  if (entries) {
    if (found == nullptr || found->meaning.empty()) return {"Entry of " + first.symbol + unit};
    const std::string name = fig_name_in_words(found->meaning);
    if (!fig_names_coefficients(found->meaning))
      return {fig_capitalize(fig_entry_of("entry", name, false)) + unit};
    const std::string named = without_coefficients(name);
    if (named.empty()) return {"Coefficient" + unit};
    return {fig_capitalize(fig_entry_of("coefficient", named, false)) + unit, "Coefficient" + unit};
  }
  // Whole outputs of one unit: their names, the word they end in ("integral time", "derivative
  // time"), the kind of quantity they are.
  std::vector<std::string> names;
  for (const OutputRef& ref : refs) names.push_back(fig_strip_parenthetical(fig_output_words(values, ref)));
  std::vector<std::string> listed = names;
  listed.back() = "and " + listed.back();
  std::vector<std::string> labels{fig_capitalize(fig_joined(listed, names.size() > 2 ? ", " : " ")) + unit};
  const std::string shared = last_word(names.front());
  if (std::all_of(names.begin(), names.end(),
                  [&](const std::string& name) { return last_word(name) == shared; }))
    labels.push_back(fig_capitalize(shared) + unit);
  const auto same_kind = [&](const OutputRef& ref) {
    const AnswerValue* value = fig_find_value(values, ref.symbol);
    return value != nullptr && found != nullptr && value->kind == found->kind;
  };
  // A kind names a quantity only where it has a unit: a plain number's kind says nothing.
  if (!unit.empty() && !found->kind.empty() && std::all_of(refs.begin(), refs.end(), same_kind)) {
    std::string kind = found->kind;
    std::replace(kind.begin(), kind.end(), '_', ' ');
    labels.push_back(fig_capitalize(kind) + unit);
  }
  return labels;
}

std::string fig_capitalize(std::string_view text) {
  return starts_with_formula(text) ? std::string(text) : with_first_mapped(text, text::to_upper_full);
}

std::string fig_strip_parenthetical(std::string_view text) {
  const std::size_t open = text.rfind(" (");
  if (!text.ends_with(")") || open == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, open));
}

std::string fig_decapitalize(std::string_view text) {
  return first_word_is_capitalized(text) ? fig_lower_first_char(text) : std::string(text);
}

std::string fig_computed_title(std::string_view text) {
  constexpr std::size_t kMostCharacters = 70;
  const std::string cut = fig_truncate_text(text, kMostCharacters);
  if (text::to_lower_full(cut).starts_with("the ")) return fig_capitalize(cut) + ", as computed";
  return "The computed " + cut;
}

std::string fig_joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

std::string fig_output_ref_text(const OutputRef& ref) {
  if (!ref.entry) return ref.symbol;
  return ref.symbol + "[" + std::to_string(*ref.entry + 1) + "]";
}

bool fig_names_a_list(std::string_view meaning) {
  return names_a_word(meaning, {"root", "pole", "zero", "eigenvalue", "coefficient", "numerator",
                                "denominator", "polynomial", "point", "angle"});
}

bool fig_names_coefficients(std::string_view meaning) {
  return names_a_word(meaning, {"coefficient", "numerator", "denominator", "polynomial"});
}

bool fig_names_a_sweep(std::string_view meaning) {
  return !fig_names_a_list(meaning) && names_a_word(meaning, {"time", "frequenc"});
}

}  // namespace ob::figures
