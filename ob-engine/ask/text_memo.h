#pragma once
// What is made from one of the pack's texts, remembered per thread: every question reads the same
// names, meanings and keywords again for every candidate capability.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace ob::ask {

template <class Result>
using TextMemo = std::unordered_map<std::string, std::shared_ptr<const Result>>;

// Enough for several packs' texts; past it the memo starts again, and what it handed out lives on
// with its holders.
inline constexpr std::size_t kMaxRememberedTexts = 16384;

// `make(text)` made once per text and thread.
template <class Result, class Make>
std::shared_ptr<const Result> remembered(TextMemo<Result>& memo, const std::string& text, Make make) {
  if (const auto found = memo.find(text); found != memo.end()) return found->second;
  if (memo.size() >= kMaxRememberedTexts) memo.clear();
  auto made = std::make_shared<const Result>(make(text));
  memo.emplace(text, made);
  return made;
}

}  // namespace ob::ask
