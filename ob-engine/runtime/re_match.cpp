// match, search and fullmatch, findall, and the iteration over a whole text.

#include <algorithm>
#include <string>

#include "runtime/re_module.h"
#include "runtime/re_search.h"
#include "runtime/text_forms.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

constexpr std::size_t kReservedFindallItems = std::size_t{1} << 22;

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

// The texts of findall's items. Empty texts share one str, as CPython's do: a pattern that
// matches empty text at every position of a long subject would otherwise make a str for each.
class FindallItems {
 public:
  explicit FindallItems(std::string_view text) : text_(text), empty_(make_str("")) {}

  // The whole text, the one group's, or a tuple of all groups'.
  PyValue item(const PyPattern& pattern, const re::Spans& spans) const {
    if (pattern.group_count == 0) return group_value(spans[0]);
    if (pattern.group_count == 1) return group_value(spans[1]);
    ValueList groups;
    for (std::size_t g = 1; g < spans.size(); ++g) groups.push_back(group_value(spans[g]));
    return make_tuple(std::move(groups));
  }

 private:
  // A group that took no part gives empty text.
  PyValue group_value(const re::GroupSpan& span) const {
    const std::string_view group = re::group_text(text_, span);
    return group.empty() ? empty_ : make_str(group);
  }

  std::string_view text_;
  PyValue empty_;
};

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
  const FindallItems made(text);
  ValueList items;
  // At most one match per character and one at the end; reserved up to a bound, as the list
  // of a long text's empty matches would otherwise be copied at every growth.
  items.reserve(std::min<std::size_t>(text.size() - s + 1, kReservedFindallItems));
  OB_CHECK(re::for_each_match(pattern, text, s, s == 0, [&](const re::Spans& spans) -> Status {
    items.push_back(made.item(pattern, spans));
    return Ok{};
  }));
  return make_list(std::move(items));
}

std::string match_repr(const PyMatch& match) {
  const std::string& text = match.subject_text();
  const re::GroupSpan& whole = match.spans[0];
  return "<re.Match object; span=(" + std::to_string(char_offset(text, whole.begin)) + ", " +
         std::to_string(char_offset(text, whole.end)) + "), match=" + str_repr(re::group_text(text, whole)) +
         ">";
}

}  // namespace ob::rt
