/*
 * Turns a solver failure into one explanation for the user. explain_domain_failure looks up the
 * failing symbol, builds its phrase and unit once, and picks the wording by the kind of failure;
 * the helpers supply the range words, the unit suffix and values to four significant digits.
 * Nothing is kept between calls. An empty string means no explanation, so a caller that puts text
 * in front of the result is left with that text alone.
 */
#include "core/domain_failure_text.h"

#include "core/relation_symbols.h"
#include "core/value_texts.h"
#include "runtime/text_forms.h"

namespace ob::core {
namespace {

constexpr const char* kContradiction = "These inputs cannot all hold at once: check each value and its unit.";

std::string sign_words(const SymbolSpec& symbol) {
  if (symbol.sign == "positive") return "greater than zero";
  if (symbol.sign == "nonnegative") return "zero or more";
  return "valid";
}

// The unit the symbol's values are shown in; none for an empty or dimensionless unit.
std::string shown_unit(const SymbolSpec& symbol, const Pack& pack) {
  const std::string unit = kind_unit(pack, symbol.kind);
  return unit == "1" ? std::string() : unit;
}

// The blank belongs to the suffix, so a caller appends it without testing for a unit, and a value
// without one gets no trailing blank.
std::string unit_suffix(const std::string& unit) {
  return unit.empty() ? std::string() : " " + unit;
}

std::string value_text(double x, const std::string& unit) {
  return rt::format_sig_digits(x, 4) + unit_suffix(unit);
}

std::string out_of_range_text(const DomainFailure& failure, const std::string& quantity,
                              const std::string& unit) {
  // The failure brings a power of ten and not the value, which a double could not hold; the number
  // is therefore written as "1e" followed by that exponent.
  const std::string about = "with these inputs, " + quantity + " comes out at about 1e" +
                            floor_text(failure.exponent) + unit_suffix(unit);
  // The sign of the exponent alone tells the two cases apart: 400 is reported as too large, -400
  // as effectively zero.
  if (failure.exponent >= 0.0)
    return about + ", larger than the largest number this program can represent (about 1e308).";
  return about +
         ", smaller than the smallest number this program can represent (about 1e-308): it is "
         "effectively zero.";
}

}  // namespace

std::string explain_domain_failure(const DomainFailure& failure, const RelationSpec& relation,
                                   const Pack& pack, const InputTexts& input_texts) {
  const SymbolSpec* symbol = find_symbol(relation, failure.symbol);
  if (symbol == nullptr) return {};
  const std::string quantity = symbol_phrase(*symbol) + " (" + symbol->name + ")";
  const std::string unit = shown_unit(*symbol, pack);
  // These are the kinds whose wording reads failure.values. The test below must come before the
  // switch, because two of the cases take values[0] without looking at the size.
  const bool carries_values = failure.kind == DomainFailureKind::GivenOutOfRange ||
                              failure.kind == DomainFailureKind::ImpossibleValues ||
                              failure.kind == DomainFailureKind::SeveralValues;
  if (carries_values && failure.values.empty()) return {};
  switch (failure.kind) {
    case DomainFailureKind::GivenOutOfRange: {
      // The text recorded for the input is preferred, so the user sees the value as it was taken
      // in; the number in the kind's unit is only the fallback.
      const auto given = input_texts.find(symbol->name);
      const std::string shown =
          given != input_texts.end() ? given->second : value_text(failure.values[0], unit);
      return quantity + " must be " + sign_words(*symbol) + ", but it was given as " + shown +
             ". Check this input.";
    }
    case DomainFailureKind::ImpossibleValues:
      return "with these inputs, " + quantity + " would come out as " + value_text(failure.values[0], unit) +
             ", which is impossible: it must be " + sign_words(*symbol) + ". " + kContradiction;
    case DomainFailureKind::NoRealValue:
      return "with these inputs, no real value of " + quantity +
             " satisfies the formula (it would need, for example, the square root or logarithm of a negative "
             "number, or a division by zero). " +
             kContradiction;
    case DomainFailureKind::SeveralValues: {
      std::string listed;
      for (const double x : failure.values) listed += (listed.empty() ? "" : ", ") + value_text(x, unit);
      return "these inputs allow " + std::to_string(failure.values.size()) + " values of " + quantity + ": " +
             listed +
             ". The formula alone cannot choose between them; use a capability or a condition that tells "
             "them apart.";
    }
    case DomainFailureKind::OutOfRange: return out_of_range_text(failure, quantity, unit);
    case DomainFailureKind::Unreliable:
      return "with these inputs " + quantity +
             " cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of "
             "the "
             "result survives in double precision. Check each value and its unit.";
    // Here too only an exponent is known, so the sign travels separately and adds a "-" when it is
    // below zero.
    case DomainFailureKind::ImpossibleMagnitude:
      return "with these inputs, " + quantity + " would come out at about " +
             (failure.sign < 0.0 ? "-" : "") + "1e" + floor_text(failure.exponent) + unit_suffix(unit) +
             ", which is impossible: it must be " + sign_words(*symbol) + ". " + kContradiction;
  }
  return {};
}

}  // namespace ob::core
