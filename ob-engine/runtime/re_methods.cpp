// The methods of re.Pattern and re.Match values.

#include <string>

#include "runtime/convert.h"
#include "runtime/re_module.h"
#include "runtime/re_search.h"

namespace ob::rt {
namespace {

// The group number that a designator names: a group name, or an int from 0 to the group count.
Result<std::size_t> designated_group(const PyMatch& match, const PyValue& designator) {
  // Names are looked up among the pattern's named groups; an unknown one gives the same index
  // error as a number out of range.
  if (designator.is(Kind::Str)) {
    for (const re::GroupName& group : match.group_names)
      if (group.name == designator.as_str()) return static_cast<std::size_t>(group.number);
    return PyError::index();
  }
  if (!designator.is_small_int()) return PyError::index();
  const std::int64_t number = designator.as_int();
  // The sign is tested before the cast, which would turn -1 into a huge number. With two groups
  // spans has three entries, so 2 is accepted and 3 is refused.
  if (number < 0 || static_cast<std::uint64_t>(number) >= match.spans.size()) return PyError::index();
  return static_cast<std::size_t>(number);
}

PyValue group_or(const PyMatch& match, std::size_t group, const PyValue& absent) {
  const re::GroupSpan& span = match.spans[group];
  // A group that matched empty text gives an empty str; only one that took no part gives the
  // absent value.
  return span.matched ? make_str(re::group_text(match.subject_text(), span)) : absent;
}

// The group that the first argument designates, group 0 without one.
Result<std::size_t> optional_group(const PyMatch& match, const ValueList& args) {
  return args.empty() ? Result<std::size_t>(std::size_t{0}) : designated_group(match, args[0]);
}

// A group's start or end in characters, -1 when it took no part.
PyValue group_bound(const PyMatch& match, std::size_t group, bool end) {
  const re::GroupSpan& span = match.spans[group];
  if (!span.matched) return PyValue::from_int(-1);
  // Spans are in bytes, so the offset is converted: in "éa" the "a" begins at byte 2 but at
  // character 1.
  return PyValue::from_int(char_offset(match.subject_text(), end ? span.end : span.begin));
}

// The result's shape follows the argument count: none gives the whole match, one gives a bare
// value, and more give a tuple in argument order. The first bad designator ends the call with its
// error.
PyResult group_method(const PyMatch& match, const ValueList& args) {
  if (args.empty()) return group_or(match, 0, PyValue::none());
  ValueList groups;
  for (const PyValue& designator : args) {
    OB_TRY(std::size_t group, designated_group(match, designator));
    groups.push_back(group_or(match, group, PyValue::none()));
  }
  if (groups.size() == 1) return std::move(groups[0]);
  return make_tuple(std::move(groups));
}

// Counting starts at 1 because entry 0 is the whole match; a pattern without groups gives an empty
// tuple.
PyValue groups_method(const PyMatch& match, const PyValue& absent) {
  ValueList groups;
  for (std::size_t g = 1; g < match.spans.size(); ++g) groups.push_back(group_or(match, g, absent));
  return make_tuple(std::move(groups));
}

// Only named groups appear, in ascending group number, the order in which group_names was built.
PyValue groupdict_method(const PyMatch& match, const PyValue& absent) {
  std::vector<ValuePair> pairs;
  for (const re::GroupName& group : match.group_names)
    pairs.emplace_back(make_str(group.name), group_or(match, static_cast<std::size_t>(group.number), absent));
  return make_dict(std::move(pairs));
}

// A start position or maxsplit: the argument at i, 0 when absent.
Result<std::int64_t> optional_count(const ValueList& args, std::size_t i) {
  return i < args.size() ? value_to_i64(args[i]) : Result<std::int64_t>(std::int64_t{0});
}

bool is_pattern_method(std::string_view name) {
  return name == "match" || name == "search" || name == "fullmatch" || name == "findall" || name == "split" ||
         name == "sub";
}

}  // namespace

PyResult match_group(const PyValue& match, const PyValue& designator) {
  const PyMatch& m = match.payload_as<PyMatch>();
  OB_TRY(std::size_t group, designated_group(m, designator));
  return group_or(m, group, PyValue::none());
}

PyResult match_method(const PyValue& match, std::string_view name, const ValueList& args) {
  const PyMatch& m = match.payload_as<PyMatch>();
  // The first argument is read as the default here, which only groups and groupdict use; for the
  // other methods it is a group designator.
  const PyValue absent = args.empty() ? PyValue::none() : args[0];
  if (name == "group") return group_method(m, args);
  if (name == "groups") return groups_method(m, absent);
  if (name == "groupdict") return groupdict_method(m, absent);
  if (name == "start" || name == "end" || name == "span") {
    OB_TRY(std::size_t group, optional_group(m, args));
    if (name == "start") return group_bound(m, group, false);
    if (name == "end") return group_bound(m, group, true);
    // A group that took no part gives (-1, -1).
    return make_tuple({group_bound(m, group, false), group_bound(m, group, true)});
  }
  return PyError::unsupported("Match." + std::string(name));
}

PyResult pattern_method(const PyValue& pattern, std::string_view name, const ValueList& args) {
  // The name is checked before the arguments, so an unknown method is reported as unsupported
  // whatever it was called with.
  if (!is_pattern_method(name)) return PyError::unsupported("re." + std::string(name));
  const PyPattern& p = pattern.payload_as<PyPattern>();
  // For sub the replacement comes first and the subject second; the other methods take the subject
  // first. The size check below therefore demands two arguments for sub and one for the rest.
  const std::size_t subject_at = name == "sub" ? 1 : 0;
  if (args.size() <= subject_at) return PyError::type(std::string(name) + "()");
  const PyValue& subject = args[subject_at];
  if (!subject.is(Kind::Str)) return PyError::type("a str is required");
  if (name == "sub") return re_sub(p, args[0], subject);
  // The same argument is a starting character position for findall and the match modes, but the
  // maxsplit for split.
  OB_TRY(std::int64_t number, optional_count(args, 1));
  if (name == "findall") return re_findall(p, subject, number);
  if (name == "split") return re_split(p, subject, number);
  // The names left are match, search and fullmatch, which re_match takes as its mode.
  return re_match(p, name, subject, number);
}

}  // namespace ob::rt
