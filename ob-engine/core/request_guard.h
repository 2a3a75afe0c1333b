#pragma once
// The one gate of every engine entry (solve, search, ask, figures): a request text is refused
// before any work when it is longer than a request may be, and a JSON request while it is read,
// as soon as one of its lists passes the longest list that any input of the pack accepts or one
// of its numbers passes the double range. Nothing is built for a refused request.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/pack.h"
#include "core/request_inputs.h"
#include "json/json_value.h"

namespace ob::core {

// Far above any request the program writes (a few kilobytes), far below what costs time.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;

struct RequestLimits {
  std::size_t max_bytes = kMaxRequestBytes;
  std::size_t max_list_entries = 0;  // the longest list any input accepts; unbounded when none says
};

// The limits of requests to this pack.
RequestLimits request_limits(const Pack& pack);

// A request refused at the gate: "INVALID_INPUT" for a passed limit, "UNRECOGNIZED_FORMAT" for
// a JSON request that is not JSON; the message says which.
struct RequestRefusal {
  std::string_view outcome;
  std::string message;
};

enum class RequestSyntax { Json, Text };

// The request as a value (a JSON document, or for a plain-text request the text as a JSON
// string), or why it is refused.
std::variant<json::Value, RequestRefusal> guard_request(const Pack& pack, std::string_view text,
                                                        RequestSyntax syntax);

// "{member}: {number} is beyond the floating-point range", both echoed: the gate's words for a
// number beyond every double; and its twin "{member}: {number} is below the floating-point range"
// for a nonzero number below the least subnormal, which reads as 0. The gate lets a subnormal
// through (it is a double, and a request's time per solve may be one); an input refuses it where it is
// typed (range_refusal).
std::string beyond_range_message(std::string_view member, std::string_view number);
std::string below_range_message(std::string_view member, std::string_view number);

// The same refusals for an input that writes a number no normal double holds: in digits beyond
// the range ("1e309", "1e400 m", a 310-digit integer), which reads as an infinity nobody wrote, or
// a nonzero number below the least normal double ("1e-400", "2e-320", "-4.9e-324", "10⁻⁴⁰⁰"),
// which reads as 0 or as a subnormal that keeps fewer significant bits than an answer shows
// digits. The text is named as written; a double given as one (not as text) by its float text.
// Nothing when `read` is a normal double or 0 written as zero ("0", "-0.0", "0e-500"), or the text
// spells an infinity.
std::optional<std::string> range_refusal(std::string_view name, const InputValue& value, double read);

}  // namespace ob::core
