/*
 * Derives word lists and tokens from a text and remembers each result under that text, so a
 * repeated text is not read again on the same thread. Each function keeps a memo of its own,
 * because one text gives a different result in each. Callers share the stored result through a
 * pointer to const and must copy it to change it.
 */
#include "ask/pack_text_words.h"

#include "ask/question_words.h"
#include "ask/text_memo.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

// The meaning's text outside parentheses and before a ":" or ";" that explains it.
std::string name_text(const std::string& meaning) {
  // The depth rises before the append test and falls after it, so both brackets are dropped with
  // what they hold: "gain (DC: low) of x: y" gives "gain  of x". A ":" inside brackets does not
  // end the name.
  std::string out;
  int depth = 0;
  for (const char c : meaning) {
    if (c == '(') ++depth;
    if (depth == 0 && (c == ':' || c == ';')) break;
    if (depth == 0) out += c;
    // A ")" without its "(" leaves the depth at 0 and is kept as text.
    if (c == ')' && depth > 0) --depth;
  }
  return out;
}

}  // namespace

SharedWords text_content_words(const std::string& text) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, text, [](const std::string& t) { return words::content_words(t); });
}

SharedTokens text_tokens(const std::string& text) {
  thread_local TextMemo<std::vector<words::Token>> memo;
  return remembered(memo, text, [](const std::string& t) { return words::tokenize_text(t); });
}

SharedWords text_normal_pieces(const std::string& text) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, text, [](const std::string& t) {
    std::vector<std::string> pieces = text_word_pieces(t);
    for (std::string& piece : pieces) piece = words::normalise_word(piece);
    return pieces;
  });
}

SharedWords text_name_head_pieces(const std::string& meaning) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, meaning, [](const std::string& m) {
    const std::vector<words::Token> tokens = words::tokenize_text(name_text(m));
    std::vector<std::string> pieces;
    // A head word such as "steady-state" is split first and each piece normalised after, giving
    // "steady" and "state" as separate entries.
    for (const std::string& word : read_noun_phrase(tokens, 0, tokens.size()).head)
      for (const std::string& piece : text_word_pieces(word)) pieces.push_back(words::normalise_word(piece));
    return pieces;
  });
}

SharedWords text_name_complement(const std::string& name) {
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, name, [](const std::string& n) {
    const std::vector<words::Token> tokens = words::tokenize_text(n);
    return read_noun_phrase(tokens, 0, tokens.size()).complement;
  });
}

}  // namespace ob::ask
