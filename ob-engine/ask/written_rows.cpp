/*
 * Copies the question character by character and looks only at its runs of blanks: a run that
 * holds a newline and stands between two numbers becomes "; ", and other runs are copied
 * unchanged.
 */
#include "ask/written_rows.h"

namespace ob::ask {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A number starts at `i`: a digit, or a sign or a point before one.
bool starts_number(std::string_view text, std::size_t i) {
  if (i >= text.size()) return false;
  if (is_digit(text[i])) return true;
  if (text[i] != '-' && text[i] != '+' && text[i] != '.') return false;
  return i + 1 < text.size() &&
         (is_digit(text[i + 1]) || (text[i + 1] == '.' && i + 2 < text.size() && is_digit(text[i + 2])));
}

}  // namespace

std::string line_breaks_as_rows(std::string_view question) {
  std::string out;
  out.reserve(question.size());
  for (std::size_t i = 0; i < question.size();) {
    if (!is_blank(question[i])) {
      out += question[i++];
      continue;
    }
    std::size_t end = i;
    bool line_break = false;
    while (end < question.size() && is_blank(question[end])) line_break |= question[end++] == '\n';
    // The run was consumed whole, so "0 1 \r\n\n-3 -4" gets one separator: "0 1; -3 -4". The
    // closing "." lets a number written "2." end a row.
    const bool after_number = i > 0 && (is_digit(question[i - 1]) || question[i - 1] == '.');
    out += line_break && after_number && starts_number(question, end) ? std::string_view("; ")
                                                                      : question.substr(i, end - i);
    i = end;
  }
  return out;
}

}  // namespace ob::ask
