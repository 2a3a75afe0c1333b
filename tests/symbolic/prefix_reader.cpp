/*
 * Parses the prefix text by recursive descent over one cursor, at_, which only moves forward.
 * read() takes either a bare word, which atom() turns into a constant, number or symbol, or a
 * parenthesised form, whose members it reads recursively before form() builds the node. Members
 * are therefore canonical before their parent is made. A failure at any depth returns nothing and
 * ends the whole read.
 */
#include "prefix_reader.h"

#include <string>
#include <vector>

#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"

namespace ob::sym::testing {
namespace {

class PrefixReader {
 public:
  explicit PrefixReader(std::string_view text) : text_(text) {}

  std::optional<Expr> read_all() {
    auto e = read();
    skip_blanks();
    // Text left after the first expression is refused, so "x y" gives nothing.
    if (!e || at_ < text_.size()) return std::nullopt;
    return e;
  }

 private:
  void skip_blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  std::string_view word() {
    skip_blanks();
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '(' && text_[at_] != ')') ++at_;
    return text_.substr(start, at_ - start);
  }

  std::optional<Expr> read() {
    skip_blanks();
    if (at_ >= text_.size()) return std::nullopt;
    if (text_[at_] != '(') return atom(word());
    ++at_;
    const std::string_view head = word();
    ExprList members;
    for (skip_blanks(); at_ < text_.size() && text_[at_] != ')'; skip_blanks()) {
      auto m = read();
      if (!m) return std::nullopt;
      members.push_back(std::move(*m));
    }
    if (at_ >= text_.size()) return std::nullopt;
    ++at_;
    return form(head, std::move(members));
  }

  static std::optional<Expr> atom(std::string_view w) {
    // The word is empty when a ')' stands where an expression should start.
    if (w.empty()) return std::nullopt;
    if (w == "pi") return Expr::pi();
    if (w == "E") return Expr::e();
    if (w.front() == '-' || (w.front() >= '0' && w.front() <= '9')) {
      Rational q;
      // A zero denominator parses without error, so it is tested separately.
      if (q.set_str(std::string(w), 10) != 0 || q.get_den() == 0) return std::nullopt;
      return Expr::number(std::move(q));
    }
    return Expr::symbol(std::string(w));
  }

  static std::optional<Expr> form(std::string_view head, ExprList members) {
    if (head == "+") return make_add(std::move(members));
    if (head == "*") return make_mul(std::move(members));
    if (head == "^" && members.size() == 2) return make_pow(members[0], members[1]);
    auto kind = func_kind_named(head);
    if (kind && members.size() == 1) return make_func(*kind, members[0]);
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<Expr> read_prefix(std::string_view text) {
  return PrefixReader(text).read_all();
}

}  // namespace ob::sym::testing
