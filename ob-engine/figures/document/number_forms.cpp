#include "figures/document/number_forms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/text_forms.h"

namespace ob::figures {
namespace {

constexpr int kMostWholeDigits = 15;  // beyond, a double's whole digits are not all its own

void add_form(std::vector<std::string>& forms, std::string text) {
  if (std::find(forms.begin(), forms.end(), text) == forms.end()) forms.push_back(std::move(text));
}

// The number written without an exponent with more than `digits` digits (13132 for 1.313e4),
// when at most kMostWholeDigits do it, the form with the exponent does not already say the value
// exactly (1e9 is not written 1000000000) and the plain text is no longer than the exponent form
// with all `digits` digits ("1.313e4", "2.000e4"): more digits in no more room. A longer run of
// digits is read only by counting them, which the exponent says, so a figure writes a large number
// as its ticks and caption do ("6.592e9", never "6591673732" beside "3e9"), whether a text is
// short of room or not.
std::string plain_form(double value, int digits, std::string_view standard) {
  if (!(std::fabs(value) >= 1)) return {};
  if (std::strtod(std::string(standard).c_str(), nullptr) == value) return {};
  char full[48];
  std::snprintf(full, sizeof full, "%.*e", digits - 1, value);
  const std::size_t room = fig_short_exponent(full).size();
  for (int n = digits + 1; n <= kMostWholeDigits; ++n) {
    std::string text = rt::format_sig_digits(value, static_cast<std::uint64_t>(n));
    if (text.find('e') != std::string::npos) continue;
    if (text.size() > room) return {};
    return text;
  }
  return {};
}

// A number below 1 written plainly ("0.000694") in the scientific form with the short exponent
// ("6.94e-4"), which is shorter once leading zeros pile up; empty for any other number.
std::string scientific_form(double value, int digits) {
  const double magnitude = std::fabs(value);
  if (!(magnitude > 0 && magnitude < 1)) return {};
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  std::string mantissa =
      rt::format_sig_digits(value / std::pow(10.0, exponent), static_cast<std::uint64_t>(digits));
  if (mantissa.find('e') != std::string::npos || mantissa.starts_with("10") || mantissa.starts_with("-10"))
    return {};  // rounding carried into the next power: the plain form says it already
  return mantissa + "e" + std::to_string(exponent);
}

}  // namespace

std::string fig_number(double value, int digits) {
  return fig_short_exponent(rt::format_sig_digits(value, static_cast<std::uint64_t>(digits)));
}

std::string fig_four_digits(double value) {
  return fig_number(value, 4);
}

int fig_digits_telling_apart(const std::vector<double>& values) {
  constexpr int kFourDigits = 4;
  constexpr int kMostDigits = 17;  // a double's own: different values always differ
  const auto apart = [&](int digits) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      for (std::size_t j = i + 1; j < values.size(); ++j) {
        if (values[i] != values[j] && fig_number(values[i], digits) == fig_number(values[j], digits))
          return false;
      }
    }
    return true;
  };
  int digits = kFourDigits;
  while (digits < kMostDigits && !apart(digits)) ++digits;
  return digits;
}

std::string fig_short_exponent(std::string_view text) {
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, e + 1));
  std::size_t at = e + 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') out += '-';
    ++at;
  }
  while (at + 1 < text.size() && text[at] == '0') ++at;
  return out + std::string(text.substr(at));
}

std::vector<std::string> fig_number_forms(double value, int most, int fewest) {
  std::vector<std::string> forms;
  for (int digits = most; digits >= std::max(fewest, 1); --digits) {
    std::string standard = fig_number(value, digits);
    if (standard.find('e') == std::string::npos) {
      add_form(forms, std::move(standard));
      if (std::string scientific = scientific_form(value, digits); !scientific.empty())
        add_form(forms, std::move(scientific));
      continue;
    }
    if (digits == most) {
      if (std::string plain = plain_form(value, digits, standard); !plain.empty())
        add_form(forms, std::move(plain));
    }
    add_form(forms, std::move(standard));
  }
  return forms;
}

}  // namespace ob::figures
