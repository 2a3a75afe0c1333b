#pragma once
// What a capability page shows of one computation: the engine's answer decoded.

#include <optional>
#include <string>
#include <vector>

namespace ob::desktop {

// One displayed output.
struct ResultRow {
  std::string symbol;
  std::string meaning;
  std::string value_text;  // the short display text
  std::string exact_text;  // every digit; what "Copy every digit" copies
  std::string unit;        // empty when the answer gives none or gives "1"
};

struct ComputeResult {
  std::string outcome;  // "SOLVED", "INVALID_INPUT", ...
  std::string message;
  std::vector<ResultRow> rows;  // empty unless solved
  std::string heading;          // "{name}: {equation}", or the name alone; empty unless solved
  std::vector<std::string> assumptions;
  std::optional<std::string> explanation;
  double elapsed_ms = 0.0;  // the engine call alone
  bool solved = false;
};

}  // namespace ob::desktop
