// match, search and fullmatch, findall, and the iteration over a whole text.

#include <string>

#include "runtime/re_module.h"
#include "runtime/re_search.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

// The form that answers a mode from byte s, and whether the match must start at s. The
// start-anchored forms serve s = 0; from s > 0 the search form (or the end-anchored one) is run
// anchored at s instead.
struct Plan {
  const re::Program& form;
  bool anchored;
};

Plan plan_for(const PyPattern& pattern, std::string_view mode, std::size_t s) {
  if (s == 0) {
    if (mode == "match") return {pattern.match_form, false};
    if (mode == "search") return {pattern.search_form, false};
    return {pattern.full_match_form, false};
  }
  if (mode == "fullmatch") return {pattern.end_anchored_form, true};
  return {pattern.search_form, mode != "search"};
}

// A group that took no part gives empty text.
PyValue group_value(std::string_view subject, const re::GroupSpan& span) {
  return make_str(re::group_text(subject, span));
}

// findall's item for one match: the whole text, the one group's, or a tuple of all groups'.
PyValue findall_item(const PyPattern& pattern, std::string_view text, const re::Spans& spans) {
  if (pattern.group_count == 0) return group_value(text, spans[0]);
  if (pattern.group_count == 1) return group_value(text, spans[1]);
  ValueList groups;
  for (std::size_t g = 1; g < spans.size(); ++g) groups.push_back(group_value(text, spans[g]));
  return make_tuple(std::move(groups));
}

}  // namespace

std::int64_t char_offset(std::string_view text, std::size_t byte) {
  return static_cast<std::int64_t>(text::code_point_count(text.substr(0, byte)));
}

PyValue make_match(const PyPattern& pattern, const PyValue& subject, re::Spans spans) {
  auto* match = new PyMatch;
  match->spans = std::move(spans);
  match->group_names = pattern.group_names;
  match->subject = subject;
  return PyValue::from_payload(Kind::Match, match);
}

PyResult re_match(const PyPattern& pattern, std::string_view mode, const PyValue& subject, std::int64_t pos) {
  const std::string& text = subject.as_str();
  const std::size_t s = re::byte_offset_of_position(text, pos);
  const Plan plan = plan_for(pattern, mode, s);
  re::Searcher searcher(plan.form);
  OB_TRY(std::optional<re::Spans> spans, searcher.find(text, s, plan.anchored));
  if (!spans) return PyValue::none();
  return make_match(pattern, subject, std::move(*spans));
}

Result<std::vector<re::Spans>> re_collect_captures(const PyPattern& pattern, std::string_view text) {
  return re::successive_matches(pattern, text, 0, true);
}

PyResult re_findall(const PyPattern& pattern, const PyValue& subject, std::int64_t pos) {
  const std::string& text = subject.as_str();
  const std::size_t s = re::byte_offset_of_position(text, pos);
  // From the start, the whole-text iteration; from further on, empty matches right after a
  // match are reported as well.
  OB_TRY(std::vector<re::Spans> matches, re::successive_matches(pattern, text, s, s == 0));
  ValueList items;
  items.reserve(matches.size());
  for (const re::Spans& spans : matches) items.push_back(findall_item(pattern, text, spans));
  return make_list(std::move(items));
}

std::string match_repr(const PyMatch& match) {
  const std::string& text = match.subject_text();
  const re::GroupSpan& whole = match.spans[0];
  return "<re.Match object; span=(" + std::to_string(char_offset(text, whole.begin)) + ", " +
         std::to_string(char_offset(text, whole.end)) + "), match=" + str_repr(re::group_text(text, whole)) + ">";
}

}  // namespace ob::rt
