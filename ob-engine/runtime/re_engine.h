#pragma once
// The backtracking regular-expression engine behind the re module (PCRE2, UTF-8 with Unicode
// classes). A program is compiled once; each search reports the byte spans of every group.
// Every search is bounded by the engine's match and heap limits, so no pattern can hang or
// exhaust memory: running into a limit is a failure of the search, not of the process.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/error.h"

extern "C" {
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
}

namespace ob::rt::re {

// One group of a match: whether it took part, and its byte span in the subject.
struct GroupSpan {
  bool matched = false;
  std::size_t begin = 0;
  std::size_t end = 0;
};
// Entry g for group g; entry 0 is the whole match.
using Spans = std::vector<GroupSpan>;

struct GroupName {
  std::string name;
  int number = 0;
};

// "re.error: " and the text: how every failure of the module reads.
PyError re_error(std::string_view text);

// Where every match of a program must lie: anywhere, from the start of the searched text, up to
// its end, or both. Anchoring is an option of the engine rather than text around the pattern,
// so a verbose pattern's trailing comment cannot swallow it.
enum class Anchoring { None, Start, End, Whole };

class Program {
 public:
  // The compiled program, or re.error with the engine's message.
  static Result<Program> compile(std::string_view pattern, Anchoring anchoring = Anchoring::None);

  int capture_count() const;                   // groups, the whole match not counted
  std::vector<GroupName> group_names() const;  // ascending group number

 private:
  friend class Searcher;
  struct Free {
    void operator()(pcre2_real_code_8* code) const;
  };
  std::unique_ptr<pcre2_real_code_8, Free> code_;
};

// Searches one program, reusing its match data across the searches of one operation.
class Searcher {
 public:
  explicit Searcher(const Program& program);

  // The leftmost match that starts at or after byte start (exactly at start when anchored),
  // nothing when there is none, or re.error when the engine gives up (a limit, a bad subject).
  Result<std::optional<Spans>> find(std::string_view text, std::size_t start, bool anchored = false);
  // The same search, its spans written into `spans` (whose storage is reused): whether it matched.
  Result<bool> find_into(Spans& spans, std::string_view text, std::size_t start, bool anchored = false);

 private:
  struct Free {
    void operator()(pcre2_real_match_data_8* data) const;
  };
  const Program& program_;
  std::unique_ptr<pcre2_real_match_data_8, Free> data_;
  const char* checked_text_ = nullptr;  // the subject whose UTF-8 the engine has validated
};

}  // namespace ob::rt::re
