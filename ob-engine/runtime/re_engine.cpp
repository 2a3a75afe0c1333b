/*
 * Compiles patterns with PCRE2 and runs limited searches over UTF-8 text. Program::compile turns
 * the anchoring into engine options and hands the compiled code to a Program. A Searcher borrows
 * that Program, holds match data sized for it and runs each search with the thread's limit
 * context. Offsets are copied from the engine into the caller's Spans, and engine failures come
 * back as re.error values.
 */
#include "runtime/re_engine.h"

// Must precede the include: it maps PCRE2's generic names to the 8-bit types that the header
// forward-declares.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>

namespace ob::rt::re {
namespace {

// Backtracking steps per search: a catastrophic pattern stops within milliseconds.
constexpr std::uint32_t kMatchLimit = 1'000'000;
// The engine's backtracking memory per search, in KiB.
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;

std::string engine_message(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  // A negative length means that the code is unknown or the message did not fit the buffer, so the
  // bare number is reported instead.
  if (length < 0) return "engine error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

struct ContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// One per thread: it only holds the limits.
pcre2_match_context* limited_context() {
  thread_local const std::unique_ptr<pcre2_match_context, ContextFree> context = [] {
    pcre2_match_context* made = pcre2_match_context_create(nullptr);
    // Creation returns null when memory runs out, and the setters must not be given a null
    // context.
    if (made != nullptr) {
      pcre2_set_match_limit(made, kMatchLimit);
      pcre2_set_heap_limit(made, kHeapLimitKib);
    }
    return std::unique_ptr<pcre2_match_context, ContextFree>(made);
  }();
  return context.get();
}

}  // namespace

PyError re_error(std::string_view text) {
  return PyError::other("re.error: " + std::string(text));
}

void Program::Free::operator()(pcre2_code* code) const {
  pcre2_code_free(code);
}

Result<Program> Program::compile(std::string_view pattern, Anchoring anchoring) {
  // UTF makes the engine read code points rather than bytes; UCP makes classes such as \w and \d
  // follow Unicode properties.
  std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
  // Whole sets both flags, Start and End one each, and None leaves the match free to lie anywhere.
  if (anchoring == Anchoring::Start || anchoring == Anchoring::Whole) options |= PCRE2_ANCHORED;
  if (anchoring == Anchoring::End || anchoring == Anchoring::Whole) options |= PCRE2_ENDANCHORED;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                   &error, &offset, nullptr);
  if (code == nullptr) return re_error(engine_message(error));
  Program program;
  program.code_.reset(code);
  return program;
}

int Program::capture_count() const {
  std::uint32_t count = 0;
  pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &count);
  return static_cast<int>(count);
}

std::vector<GroupName> Program::group_names() const {
  std::uint32_t count = 0;
  std::uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code_.get(), PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code_.get(), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code_.get(), PCRE2_INFO_NAMETABLE, &table);
  std::vector<GroupName> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each entry: the group number in two bytes, then the name ending in a zero byte.
    const PCRE2_SPTR entry = table + i * entry_size;
    // The number is stored high byte first: bytes 1 and 4 give 256 + 4 = 260.
    names.push_back({reinterpret_cast<const char*>(entry + 2), (entry[0] << 8) | entry[1]});
  }
  // PCRE2 keeps its name table in alphabetical order, so the entries are sorted again by group
  // number.
  std::sort(names.begin(), names.end(),
            [](const GroupName& a, const GroupName& b) { return a.number < b.number; });
  return names;
}

void Searcher::Free::operator()(pcre2_match_data* data) const {
  pcre2_match_data_free(data);
}

// Sizing the match data from the pattern gives it room for every group. The Program is held by
// reference and must outlive the Searcher.
Searcher::Searcher(const Program& program)
    : program_(program), data_(pcre2_match_data_create_from_pattern(program.code_.get(), nullptr)) {}

Result<std::optional<Spans>> Searcher::find(std::string_view text, std::size_t start, bool anchored) {
  Spans spans;
  OB_TRY(bool matched, find_into(spans, text, start, anchored));
  if (!matched) return std::optional<Spans>();
  return std::optional<Spans>(std::move(spans));
}

Result<bool> Searcher::find_into(Spans& spans, std::string_view text, std::size_t start, bool anchored) {
  if (data_ == nullptr) return re_error("no memory for a match");
  std::uint32_t options = anchored ? PCRE2_ANCHORED : 0;
  // The whole subject is validated on its first search only: later searches of one
  // operation would otherwise re-read it every time.
  if (checked_text_ == text.data()) options |= PCRE2_NO_UTF_CHECK;
  const int result = pcre2_match(program_.code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                 start, options, data_.get(), limited_context());
  if (result == PCRE2_ERROR_NOMATCH) {
    // A search without a match has validated the subject too. The error return below leaves the
    // field alone, so a subject that failed validation is not marked as checked.
    checked_text_ = text.data();
    return false;
  }
  if (result < 0) return re_error(engine_message(result));
  checked_text_ = text.data();
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data_.get());
  // assign resets every entry to unmatched, so no group keeps a span from the previous search.
  spans.assign(static_cast<std::size_t>(program_.capture_count()) + 1, GroupSpan{});
  for (std::size_t g = 0; g < spans.size(); ++g) {
    const PCRE2_SIZE begin = offsets[2 * g];
    // The result is the highest matched group plus one. For (a)|(b) on "a" it is 2, so group 2 is
    // skipped and stays unmatched.
    if (begin == PCRE2_UNSET || g >= static_cast<std::size_t>(result)) continue;
    spans[g] = {true, begin, offsets[2 * g + 1]};
  }
  return true;
}

}  // namespace ob::rt::re
