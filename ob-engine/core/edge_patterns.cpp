#include "core/edge_patterns.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace ob::core {
namespace {

constexpr char kSeparatorPattern[] = R"([;,]\s*)";
constexpr char kDashForm[] =
    "\\s*([^\\s\\-\u2013]+)\\s*[-\u2013]\\s*([^\\s\\-\u2013]+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?"
    "\\s*";
constexpr char kBlankForm[] = R"(\s*(\S+)\s+(\S+)(?:\s+([-+)"
                              "\u2212"
                              R"(]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// Bounds the backtracking of the two name patterns on long pieces.
constexpr std::uint32_t kMatchLimit = 1'000'000;

struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

Code compile(const char* pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  return Code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                            PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr));
}

// Compiled once per process; matching only reads them.
const pcre2_code* separator_code() {
  static const Code code = compile(kSeparatorPattern);
  return code.get();
}
const pcre2_code* dash_form_code() {
  static const Code code = compile(kDashForm);
  return code.get();
}
const pcre2_code* blank_form_code() {
  static const Code code = compile(kBlankForm);
  return code.get();
}

pcre2_match_context* match_context() {
  static const std::unique_ptr<pcre2_match_context, MatchContextDeleter> context = [] {
    pcre2_match_context* made = pcre2_match_context_create(nullptr);
    if (made != nullptr) pcre2_set_match_limit(made, kMatchLimit);
    return std::unique_ptr<pcre2_match_context, MatchContextDeleter>(made);
  }();
  return context.get();
}

class Matcher {
 public:
  explicit Matcher(const pcre2_code* code)
      : code_(code), data_(code != nullptr ? pcre2_match_data_create_from_pattern(code, nullptr) : nullptr) {}
  bool usable() const { return code_ != nullptr && data_ != nullptr; }

  // PCRE2's result: the number of groups set plus one, PCRE2_ERROR_NOMATCH, or another error.
  int run(std::string_view subject, std::size_t start, std::uint32_t options) {
    return pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, options,
                       data_.get(), match_context());
  }
  const PCRE2_SIZE* offsets() const { return pcre2_get_ovector_pointer(data_.get()); }

 private:
  const pcre2_code* code_;
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
};

EdgePieceMatch full_match(const pcre2_code* code, std::string_view piece) {
  Matcher matcher(code);
  if (!matcher.usable()) return {EdgePieceMatch::Status::Failed, {}};
  const int result = matcher.run(piece, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
  if (result == PCRE2_ERROR_NOMATCH) return {EdgePieceMatch::Status::NoMatch, {}};
  if (result < 0) return {EdgePieceMatch::Status::Failed, {}};
  EdgePieceMatch match{EdgePieceMatch::Status::Matched, {}};
  const PCRE2_SIZE* offsets = matcher.offsets();
  for (int group = 1; group < result; ++group) {
    const PCRE2_SIZE begin = offsets[2 * group];
    if (begin == PCRE2_UNSET) continue;  // the optional weight took no part
    match.groups.emplace_back(piece.substr(begin, offsets[2 * group + 1] - begin));
  }
  return match;
}

}  // namespace

std::optional<std::vector<std::string>> split_edge_text(std::string_view text) {
  Matcher matcher(separator_code());
  if (!matcher.usable()) return std::nullopt;
  std::vector<std::string> pieces;
  std::size_t piece_start = 0;
  for (;;) {
    const int result = matcher.run(text, piece_start, 0);
    if (result == PCRE2_ERROR_NOMATCH) break;
    if (result < 0) return std::nullopt;
    const PCRE2_SIZE* offsets = matcher.offsets();
    pieces.emplace_back(text.substr(piece_start, offsets[0] - piece_start));
    piece_start = offsets[1];  // the pattern never matches empty text, so this advances
  }
  pieces.emplace_back(text.substr(piece_start));
  return pieces;
}

EdgePieceMatch match_edge_piece(std::string_view piece) {
  EdgePieceMatch dash = full_match(dash_form_code(), piece);
  if (dash.status != EdgePieceMatch::Status::NoMatch) return dash;
  return full_match(blank_form_code(), piece);
}

}  // namespace ob::core
