// split and sub: the text between the matches, with the groups or the replacements.

#include <string>

#include "runtime/re_module.h"
#include "runtime/re_search.h"
#include "runtime/re_template.h"
#include "runtime/str_size_limit.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

// The replacement of one match: the expanded template, or the str text of what the function
// returns for a new match value.
Status append_replacement(const PyPattern& pattern, const PyValue& repl, const PyValue& subject,
                          const re::Spans& spans, std::string& out) {
  if (repl.is(Kind::Str)) return re::expand_template(repl.as_str(), pattern, subject.as_str(), spans, out);
  if (!repl.is(Kind::Function)) return PyError::type("repl must be a str or a function");
  OB_TRY(PyValue result, call_function(repl, {make_match(pattern, subject, spans)}));
  const std::string text = result.is(Kind::Str) ? result.as_str() : value_repr(result);
  OB_CHECK(check_str_size(out.size(), text.size(), 1));
  out += text;
  return Ok{};
}

// A template without a backslash is the same text for every match, so the size of the result
// is known from the matches alone: one beyond the largest str is refused before it is built.
Status check_literal_result_size(const PyPattern& pattern, const PyValue& repl, std::string_view text) {
  if (!repl.is(Kind::Str) || repl.as_str().find('\\') != std::string::npos) return Ok{};
  std::size_t matches = 0;
  std::size_t matched = 0;
  OB_CHECK(re::for_each_match(pattern, text, 0, true, [&](const re::Spans& spans) -> Status {
    ++matches;
    matched += spans[0].end - spans[0].begin;
    return Ok{};
  }));
  return check_str_size(text.size() - matched, matches, repl.as_str().size());
}

}  // namespace

PyResult re_split(const PyPattern& pattern, const PyValue& subject, std::int64_t maxsplit) {
  const std::string& text = subject.as_str();
  OB_TRY(std::vector<re::Spans> matches, re_collect_captures(pattern, text));
  ValueList pieces;
  std::size_t cut = 0;
  std::int64_t splits = 0;
  for (const re::Spans& spans : matches) {
    if (maxsplit > 0 && splits == maxsplit) break;
    pieces.push_back(make_str(std::string_view(text).substr(cut, spans[0].begin - cut)));
    for (std::size_t g = 1; g < spans.size(); ++g)
      pieces.push_back(spans[g].matched ? make_str(re::group_text(text, spans[g])) : PyValue::none());
    cut = spans[0].end;
    ++splits;
  }
  pieces.push_back(make_str(std::string_view(text).substr(cut)));
  return make_list(std::move(pieces));
}

PyResult re_sub(const PyPattern& pattern, const PyValue& repl, const PyValue& subject) {
  const std::string& text = subject.as_str();
  OB_CHECK(check_literal_result_size(pattern, repl, text));
  std::string out;
  std::size_t cut = 0;
  bool matched = false;
  OB_CHECK(re::for_each_match(pattern, text, 0, true, [&](const re::Spans& spans) -> Status {
    matched = true;
    out.append(text, cut, spans[0].begin - cut);  // at most the subject: the checks bound the total
    OB_CHECK(append_replacement(pattern, repl, subject, spans, out));
    cut = spans[0].end;
    return Ok{};
  }));
  if (!matched) return make_str(text);
  OB_CHECK(check_str_size(out.size(), text.size() - cut, 1));
  out.append(text, cut);
  return make_str(out);
}

}  // namespace ob::rt
