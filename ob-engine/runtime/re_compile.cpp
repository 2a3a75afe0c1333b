// Compiling patterns into the engine's four forms, with the per-thread cache.

#include <string>
#include <unordered_map>

#include "runtime/re_module.h"
#include "runtime/re_translate.h"
#include "runtime/text_forms.h"

namespace ob::rt {
namespace {

// Every pattern a thread compiled, by its exact text; released with the thread.
std::unordered_map<std::string, PyValue>& pattern_cache() {
  // Being thread_local, the map needs no lock; a pattern used on two threads is compiled once on
  // each.
  thread_local std::unordered_map<std::string, PyValue> cache;
  return cache;
}

// All four programs are built before the PyPattern is allocated, so a failed translation or
// compile returns with nothing to free.
Result<PyValue> compile_pattern(std::string_view text) {
  OB_TRY(std::string translated, re_translate(text));
  OB_TRY(re::Program search_form, re::Program::compile(translated));
  OB_TRY(re::Program match_form, re::Program::compile(translated, re::Anchoring::Start));
  OB_TRY(re::Program full_match_form, re::Program::compile(translated, re::Anchoring::Whole));
  OB_TRY(re::Program end_anchored_form, re::Program::compile(translated, re::Anchoring::End));
  auto* pattern = new PyPattern;
  // Count and names are read while search_form still owns its code; the move below leaves it
  // empty. The other three forms come from the same translated text, so the numbering holds for
  // them too.
  pattern->group_count = search_form.capture_count();
  pattern->group_names = search_form.group_names();
  pattern->search_form = std::move(search_form);
  pattern->match_form = std::move(match_form);
  pattern->full_match_form = std::move(full_match_form);
  pattern->end_anchored_form = std::move(end_anchored_form);
  pattern->text = std::string(text);
  return PyValue::from_payload(Kind::Pattern, pattern);
}

}  // namespace

PyResult re_compile(std::string_view text) {
  auto& cache = pattern_cache();
  auto found = cache.find(std::string(text));
  if (found != cache.end()) return found->second;
  OB_TRY(PyValue pattern, compile_pattern(text));
  // The key is the caller's text, not its translation, so a later hit skips re_translate as well.
  cache.emplace(std::string(text), pattern);
  return pattern;
}

std::string pattern_repr(const PyPattern& pattern) {
  return "re.compile(" + str_repr(pattern.text) + ")";
}

}  // namespace ob::rt
