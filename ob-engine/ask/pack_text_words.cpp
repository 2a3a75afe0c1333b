#include "ask/pack_text_words.h"

#include <unordered_map>

#include "ask/question_words.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

// Enough for several packs' texts; past it the memo starts again.
constexpr std::size_t kMaxRemembered = 16384;

template <class Result, class Make>
std::shared_ptr<const Result> remembered(std::unordered_map<std::string, std::shared_ptr<const Result>>& memo,
                                         const std::string& text, Make make) {
  if (const auto found = memo.find(text); found != memo.end()) return found->second;
  if (memo.size() >= kMaxRemembered) memo.clear();
  auto made = std::make_shared<const Result>(make(text));
  memo.emplace(text, made);
  return made;
}

}  // namespace

SharedWords text_content_words(const std::string& text) {
  thread_local std::unordered_map<std::string, SharedWords> memo;
  return remembered(memo, text, [](const std::string& t) { return words::content_words(t); });
}

SharedTokens text_tokens(const std::string& text) {
  thread_local std::unordered_map<std::string, SharedTokens> memo;
  return remembered(memo, text, [](const std::string& t) { return words::tokenize_text(t); });
}

SharedWords text_normal_pieces(const std::string& text) {
  thread_local std::unordered_map<std::string, SharedWords> memo;
  return remembered(memo, text, [](const std::string& t) {
    std::vector<std::string> pieces = text_word_pieces(t);
    for (std::string& piece : pieces) piece = words::normalise_word(piece);
    return pieces;
  });
}

}  // namespace ob::ask
