// Subscripts, superscripts and primes, and big operators with their limits. Scripts attached to a
// big operator become its limits; a superscript that starts with a prime sets the prime beside the
// base instead of raising it.
#include "text/utf8.h"
#include "typeset/layout.h"
#include "typeset/math_tree.h"
#include "typeset/text_run.h"

namespace ob::typeset {
namespace {

using json::Value;

// Integrals get a larger scale than other operators, and their limits stay at the side even in
// display style.
bool is_integral(std::string_view op) {
  return op == "\u222B" || op == "\u222C" || op == "\u222D" || op == "\u222E" || op == "\u222F";
}

bool is_prime(std::string_view text) {
  return text == "\u2032" || text == "\u2033" || text == "\u2034";
}

// A superscript that starts with a prime: the prime and what follows it (null when nothing does).
struct PrimeSplit {
  // A view into the superscript node's text, so the split must not outlive that node.
  std::string_view prime;
  std::optional<Value> rest;
};

// Recognises two shapes: a lone "r" node holding a prime, or a "g" row whose first child is one.
// Anything else gives nothing and the superscript is raised as usual.
std::optional<PrimeSplit> split_prime(const Value& superscript) {
  const std::optional<std::string_view> tag = node_tag(superscript);
  if (tag == "r" && is_prime(text_at(superscript, 1)))
    return PrimeSplit{text_at(superscript, 1), std::nullopt};
  if (tag != "g") return std::nullopt;
  const Value* children = element(superscript, 1);
  if (children == nullptr || !children->is_array() || children->items().empty()) return std::nullopt;
  const Value& first = children->items().front();
  if (node_tag(first) != "r" || !is_prime(text_at(first, 1))) return std::nullopt;
  PrimeSplit split{text_at(first, 1), std::nullopt};
  if (children->items().size() > 1) {
    // The remaining children are copied into a new row, which the split owns, because the original
    // tree is const.
    split.rest = row_node(json::Array(children->items().begin() + 1, children->items().end()));
  }
  return split;
}

bool present(const Value* limit) {
  return limit != nullptr && !limit->is_null();
}

}  // namespace

MathBox layout_scripts(const MathContext& context, const Value& base, const Value* subscript,
                       const Value* superscript, const MathStyle& style) {
  if (node_tag(base) == "L") {
    return layout_big_operator(context, text_at(base, 1), subscript, superscript, style);
  }
  const float s = style.size;
  const MathStyle script{script_size(style), style.base_size, false};
  MathBox box = layout_node(context, base, style);
  // w0 is where scripts start horizontally; it moves right when a prime is set.
  float w0 = box.width;
  bool italic = box.single_letter;
  std::optional<Value> rest;
  if (superscript != nullptr) {
    if (std::optional<PrimeSplit> split = split_prime(*superscript)) {
      MathBox prime = layout_text(context.fonts, split->prime, MathFamily::Math, 0.92f * s, context.colour);
      // A single letter gets a wider gap before the prime than other bases, 1.7 against 0.4 at s =
      // 10.
      const float gap = (italic ? 0.17f : 0.04f) * s;
      const float prime_width = prime.width;
      append_box(box, std::move(prime), w0 + gap, -0.06f * s);
      w0 += gap + prime_width;
      // The scripts now follow the prime and not the letter, so the wider offset for a single
      // letter no longer applies.
      italic = false;
      rest = std::move(split->rest);
      // The pointer now refers to the local rest, which is declared outside this block so that it
      // is still alive when the superscript is laid out below.
      superscript = rest ? &*rest : nullptr;
      // With nothing left to attach, return here; going on would add the trailing 0.04 s of script
      // space.
      if (superscript == nullptr && subscript == nullptr) {
        box.width = w0;
        box.single_letter = false;
        return box;
      }
    }
  }
  std::optional<MathBox> p;
  std::optional<MathBox> q;
  if (superscript != nullptr) p = layout_node(context, *superscript, script);
  if (subscript != nullptr) q = layout_node(context, *subscript, script);
  float u = 0.0f;
  float v = 0.0f;
  // u is how far the superscript's baseline rises. It is the largest of a fixed minimum, a height
  // tied to the base's top, and enough to keep the script's bottom 0.25 s above the baseline. With
  // s = 10, a base ascent of 7.4 and a script descent of 0.2, that is max(4.2, 4.4, 2.7) = 4.4.
  if (p) u = max_of(max_of(0.42f * s, box.ascent - 0.30f * s), p->descent + 0.25f * s);
  // v is how far the subscript's baseline drops; its last term keeps the script's top at most 0.55
  // s above the baseline.
  if (q) v = max_of(max_of(0.18f * s, box.descent + 0.06f * s), q->ascent - 0.55f * s);
  if (p && q) {
    v = max_of(v, 0.25f * s);
    // The clear space between the superscript's bottom and the subscript's top. With s = 10, u =
    // 4.4, descent 0.2, subscript ascent 6 and v = 2.5, it is 4.2 - 3.5 = 0.7, so v grows by 0.5
    // to reach the minimum of 1.2. Only the subscript moves.
    const float gap = (u - p->descent) - (q->ascent - v);
    if (gap < 0.12f * s) v += 0.12f * s - gap;
  }
  const float sup_dx = (italic ? 0.06f : 0.02f) * s;
  float extra = 0.0f;
  if (p) {
    // Both scripts start near w0, one above the other, so the wider one decides the width. Each
    // width is read before its box is moved away.
    extra = max_of(extra, p->width + sup_dx);
    append_box(box, std::move(*p), w0 + sup_dx, -u);
  }
  if (q) {
    extra = max_of(extra, q->width + 0.02f * s);
    append_box(box, std::move(*q), w0 + 0.02f * s, v);
  }
  box.width = w0 + extra + 0.04f * s;
  box.single_letter = false;
  return box;
}

// Either limit may be a null pointer or a JSON null; both mean that the limit is absent.
MathBox layout_big_operator(const MathContext& context, std::string_view op, const Value* lower,
                            const Value* upper, const MathStyle& style) {
  const float s = style.size;
  const MathStyle script{script_size(style), style.base_size, false};
  std::optional<MathBox> lo;
  std::optional<MathBox> up;
  if (present(lower)) lo = layout_node(context, *lower, script);
  if (present(upper)) up = layout_node(context, *upper, script);

  MathBox nucleus;
  bool limits_around = true;
  // An operator of several characters is set as a word at normal size, and its limits go above and
  // below in every style.
  if (text::code_point_count(op) >= 2) {
    nucleus = layout_text(context.fonts, op, MathFamily::Math, s, context.colour);
  } else {
    const bool integral = is_integral(op);
    const float f = style.display ? (integral ? 1.75f : 1.45f) : (integral ? 1.25f : 1.1f);
    nucleus = layout_text(context.fonts, op, MathFamily::Math, f * s, context.colour);
    const float a = (integral ? 0.93f : 0.77f) * f * s;
    const float d = (integral ? 0.26f : 0.25f) * f * s;
    // Shift that puts the symbol's middle 0.3 s above the baseline. For a display sum at s = 10, f
    // is 1.45, a = 11.165 and d = 3.625, so c = 0.77; the ascent becomes 10.395 and the descent
    // 4.395, whose midpoint is 3 above the baseline.
    const float c = (a - d) / 2.0f - 0.3f * s;
    MathBox lowered;
    lowered.width = nucleus.width;
    append_box(lowered, std::move(nucleus), 0.0f, c);
    // Set from the nominal extents a and d, replacing the glyph-class ones of layout_text, since
    // the limits are placed against these values.
    lowered.ascent = a - c;
    lowered.descent = d + c;
    nucleus = std::move(lowered);
    limits_around = style.display && !integral;
  }

  MathBox box;
  const float wn = nucleus.width;
  const float an = nucleus.ascent;
  const float dn = nucleus.descent;
  if (limits_around) {
    // The widest of symbol and limits sets the width, and all three are centred in it.
    const float wt = max_of(wn, max_of(lo ? lo->width : 0.0f, up ? up->width : 0.0f));
    append_box(box, std::move(nucleus), (wt - wn) / 2.0f, 0.0f);
    if (up) {
      const float dx = (wt - up->width) / 2.0f;
      const float dy = -(an + 0.12f * s + up->descent);
      append_box(box, std::move(*up), dx, dy);
    }
    if (lo) {
      const float dx = (wt - lo->width) / 2.0f;
      const float dy = dn + 0.12f * s + lo->ascent;
      append_box(box, std::move(*lo), dx, dy);
    }
    box.width = wt + 0.10f * s;
  } else {
    const bool integral = is_integral(op);
    append_box(box, std::move(nucleus), 0.0f, 0.0f);
    float extra = 0.0f;
    if (up) {
      extra = max_of(extra, up->width);
      // The script's descent counts only up to 0.1 s, so a deep upper limit is not pushed far
      // above the symbol.
      const float dy = -(an - 0.35f * s + min_of(up->descent, 0.1f * s));
      append_box(box, std::move(*up), wn + (integral ? 0.0f : 0.04f * s), dy);
    }
    if (lo) {
      extra = max_of(extra, lo->width);
      const float dy = dn - 0.1f * s + 0.5f * lo->ascent;
      // Under an integral the lower limit moves left by 0.18 s, back into the symbol's width.
      append_box(box, std::move(*lo), wn - (integral ? 0.18f * s : 0.0f), dy);
    }
    box.width = wn + extra + 0.12f * s;
  }
  box.single_letter = false;
  return box;
}

}  // namespace ob::typeset
