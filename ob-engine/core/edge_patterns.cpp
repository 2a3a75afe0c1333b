/*
 * Splits an edge text into pieces and reads each piece into two node names and an optional weight.
 * Both steps run fixed patterns through the runtime's re module, and a failure of that module is
 * kept apart from a piece that simply does not match.
 */
#include "core/edge_patterns.h"

#include "runtime/re_module.h"
#include "runtime/re_search.h"

namespace ob::core {
namespace {

constexpr char kSeparatorPattern[] = R"([;,]\s*)";
// A node name here holds no blank, hyphen or en dash, so the dash between the names is
// unambiguous. The weight needs a blank before it: "A-B 4" gives A, B and 4.
constexpr char kDashForm[] =
    "\\s*([^\\s\\-\u2013]+)\\s*[-\u2013]\\s*([^\\s\\-\u2013]+)(?:\\s+([-+\u2212]?[\\d.]+(?:[eE][-+]?\\d+)?))?"
    "\\s*";
// The literal is cut in three because a raw string would keep the escape for the minus sign as
// plain characters.
constexpr char kBlankForm[] = R"(\s*(\S+)\s+(\S+)(?:\s+([-+)"
                              "\u2212"
                              R"(]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";

// A whole piece against one form, through the runtime's re module.
EdgePieceMatch full_match(const char* form, std::string_view piece) {
  rt::PyResult pattern = rt::re_compile(form);
  if (!pattern.ok()) return {EdgePieceMatch::Status::Failed, {}};
  rt::PyResult found =
      rt::re_match(pattern.value().payload_as<rt::PyPattern>(), "fullmatch", rt::make_str(piece), 0);
  if (!found.ok()) return {EdgePieceMatch::Status::Failed, {}};
  if (found.value().is_none()) return {EdgePieceMatch::Status::NoMatch, {}};
  const rt::PyMatch& match = found.value().payload_as<rt::PyMatch>();
  EdgePieceMatch result{EdgePieceMatch::Status::Matched, {}};
  // Group 0 is the whole match, so the captures start at 1.
  for (std::size_t group = 1; group < match.spans.size(); ++group) {
    if (!match.spans[group].matched) continue;  // the optional weight took no part
    result.groups.emplace_back(rt::re::group_text(match.subject_text(), match.spans[group]));
  }
  return result;
}

}  // namespace

std::optional<std::vector<std::string>> split_edge_text(std::string_view text) {
  rt::PyResult pattern = rt::re_compile(kSeparatorPattern);
  if (!pattern.ok()) return std::nullopt;
  rt::PyResult split = rt::re_split(pattern.value().payload_as<rt::PyPattern>(), rt::make_str(text), 0);
  if (!split.ok()) return std::nullopt;
  std::vector<std::string> pieces;
  for (const rt::PyValue& piece : split.value().as_list()) pieces.push_back(piece.as_str());
  return pieces;
}

EdgePieceMatch match_edge_piece(std::string_view piece) {
  EdgePieceMatch dash = full_match(kDashForm, piece);
  // A failure is returned at once; only a clean mismatch goes on to the blank form.
  if (dash.status != EdgePieceMatch::Status::NoMatch) return dash;
  return full_match(kBlankForm, piece);
}

}  // namespace ob::core
