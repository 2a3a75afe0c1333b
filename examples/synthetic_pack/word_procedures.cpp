// Two procedures on words: every ASCII letter shifted along the alphabet (wrapping round, case
// kept, other characters unchanged), and the sum of the letters' places in the alphabet.

#include <cctype>

#include "procedures.h"

namespace ob::synthetic {
namespace {

constexpr int kLetters = 26;

// Empty both for a missing input and for one of another type, so the caller refuses both alike.
std::optional<std::int64_t> integer_arg(const core::ProcedureArgs& args, const std::string& name) {
  const auto found = args.find(name);
  if (found == args.end()) return std::nullopt;
  const auto* k = std::get_if<std::int64_t>(&found->second);
  return k != nullptr ? std::optional<std::int64_t>(*k) : std::nullopt;
}

}  // namespace

core::ProcedureOutcome letter_shift(const core::ProcedureArgs& args) {
  const std::string& word = text_arg(args, "word");
  if (word.size() > kMostTextBytes) return refused("word must have at most 400 characters");
  const std::optional<std::int64_t> shift = integer_arg(args, "shift");
  if (!shift) return refused("shift must be a whole number");
  // The extra step makes an empty word cost something too.
  if (!charge(word.size() + 1)) return core::ProcedureDeclined{};
  // The remainder of a negative number is negative or zero in C++, hence the second round: -3
  // gives -3, then 23, then 23. Reducing before the cast keeps a huge shift within int.
  const int places = static_cast<int>(((*shift % kLetters) + kLetters) % kLetters);
  std::string shifted = word;
  for (char& c : shifted) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte characters and must pass through unchanged.
    if (u >= 0x80 || !std::isalpha(u)) continue;
    const char base = std::isupper(u) ? 'A' : 'a';
    // With 3 places, 'y' is 24 + 3 = 27, which wraps to 1, a 'b'.
    c = static_cast<char>(base + (c - base + places) % kLetters);
  }
  return answered({{"shifted", json::Value::string(std::move(shifted))}});
}

core::ProcedureOutcome word_score(const core::ProcedureArgs& args) {
  const std::string& word = text_arg(args, "word");
  if (word.size() > kMostTextBytes) return refused("word must have at most 400 characters");
  if (!charge(word.size() + 1)) return core::ProcedureDeclined{};
  std::int64_t score = 0;
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (u == ' ') continue;
    if (u >= 0x80 || !std::isalpha(u)) return refused("word must hold ASCII letters and blanks only");
    // Case does not count: "Cab" scores 3 + 1 + 2 = 6, and an empty word 0.
    score += std::tolower(u) - 'a' + 1;
  }
  return answered({{"score", json::Value::number(score)}});
}

}  // namespace ob::synthetic
