#pragma once
// The runtime's re module: compiled patterns (re.Pattern) and matches (re.Match), with
// Python's match, search, fullmatch, findall, split and sub over str subjects. The engine works
// in UTF-8 byte offsets; every position that runtime code sees counts characters.
// Every failure of the module is kind Other with a message that begins "re.error: ".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/re_engine.h"
#include "runtime/value.h"

namespace ob::rt {

// A compiled pattern: the engine's four forms of the translated text T, the caller's text and
// its groups. Shared and never changed.
struct PyPattern : Payload {
  re::Program search_form;        // T
  re::Program match_form;         // T anchored at the start: \A(?:T)
  re::Program full_match_form;    // T anchored at both ends: \A(?:T)\z
  re::Program end_anchored_form;  // T anchored at the end: (?:T)\z
  std::string text;               // as the caller wrote it
  std::vector<re::GroupName> group_names;
  int group_count = 0;  // the whole match not counted
};

// A match: the byte spans of every group (entry 0 the whole match) in the subject str it holds.
struct PyMatch : Payload {
  re::Spans spans;
  std::vector<re::GroupName> group_names;
  PyValue subject;  // the str matched, shared

  const std::string& subject_text() const { return subject.as_str(); }
};

// The re.Pattern for a pattern text, from the calling thread's cache (the same object for the
// same text), or re.error. A failed compile caches nothing.
PyResult re_compile(std::string_view text);

// mode is "match", "search" or "fullmatch"; pos counts characters (clamped to the text).
// A re.Match, or None.
PyResult re_match(const PyPattern& pattern, std::string_view mode, const PyValue& subject, std::int64_t pos);

// Every match over the whole text in order; an empty match that ends where the previous
// reported match ended is skipped.
Result<std::vector<re::Spans>> re_collect_captures(const PyPattern& pattern, std::string_view text);

PyResult re_findall(const PyPattern& pattern, const PyValue& subject, std::int64_t pos);
// maxsplit 0 or less: no limit.
PyResult re_split(const PyPattern& pattern, const PyValue& subject, std::int64_t maxsplit);
// repl: a template str or a function called with each match.
PyResult re_sub(const PyPattern& pattern, const PyValue& repl, const PyValue& subject);

// group, groups, groupdict, start, end and span of a re.Match value.
PyResult match_method(const PyValue& match, std::string_view name, const ValueList& args);
// match[key]: the group, as group() with one designator gives it.
PyResult match_group(const PyValue& match, const PyValue& designator);
// The methods of a re.Pattern value, with their argument checks.
PyResult pattern_method(const PyValue& pattern, std::string_view name, const ValueList& args);

// "re.compile('...')" and "<re.Match object; span=(s, e), match='...'>".
std::string pattern_repr(const PyPattern& pattern);
std::string match_repr(const PyMatch& match);

// A new re.Match of a subject str.
PyValue make_match(const PyPattern& pattern, const PyValue& subject, re::Spans spans);

// The character offset of a byte offset of the text.
std::int64_t char_offset(std::string_view text, std::size_t byte);

}  // namespace ob::rt
