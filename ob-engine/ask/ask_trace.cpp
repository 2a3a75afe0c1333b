/*
 * Builds the trace text separately from writing it: formatting never looks at the environment,
 * while both writers check the flag first and do nothing without it. Nothing here sorts, so the
 * line limit keeps the best readings only if the caller passes them ranked.
 */
#include "ask/ask_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "json/writer.h"

namespace ob::ask {
namespace {

constexpr std::size_t kTraceLines = 8;
constexpr int kKeyWidth = 40;

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += json::write_string_literal(texts[i]);
  }
  return out + "]";
}

// Read afresh on each call; unset, empty or "true" all leave tracing off.
bool tracing() {
  const char* flag = std::getenv("OB_ASK_DEBUG");
  return flag != nullptr && std::strcmp(flag, "1") == 0;
}

}  // namespace

std::string trace_lines(std::span<const Reading> readings) {
  std::string out;
  for (std::size_t i = 0; i < readings.size() && i < kTraceLines; ++i) {
    const Reading& r = readings[i];
    char score[64];
    std::snprintf(score, sizeof score, "%7.3f", static_cast<double>(r.score));
    std::string key = r.key;
    // The size test also keeps the unsigned subtraction from wrapping: a 12-character key gets 28
    // spaces, one over 40 stays whole and shifts its columns.
    if (key.size() < kKeyWidth) key.append(kKeyWidth - key.size(), ' ');
    out += key + " score " + score + " complete " + (r.complete() ? "true" : "false") + " needs " +
           quoted_list(r.needs) + " unread " + std::to_string(r.unread) + " doubt " + quoted_list(r.doubts) +
           " target " + (r.target ? "Some(" + json::write_string_literal(*r.target) + ")" : "None") + "\n";
  }
  return out;
}

void trace_readings(std::span<const Reading> readings) {
  if (!tracing() || readings.empty()) return;
  std::cerr << trace_lines(readings) << std::flush;
}

void trace_misspelling(std::string_view written, std::string_view read) {
  if (tracing()) std::cerr << "read '" << written << "' as '" << read << "'\n" << std::flush;
}

}  // namespace ob::ask
