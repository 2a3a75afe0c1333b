/*
 * Turns a drawer's draft into a finished SVG text and appends it to the caller's list with its
 * slug, title and caption. The number of figures already in the list gives the next one its
 * number, from which its ids and slug are made, so figures must be pushed in the order they are to
 * be numbered. Title and caption are escaped on their way into the SVG, while the body goes in as
 * markup.
 */
#include "figures/document/svg_document.h"

namespace ob::figures {
namespace {

// Rule order counts: .obp-c4 has to follow the rule it shares with .obp-c2 and .obp-c3, because
// both are equally specific and the later width, 1.8, must win over 2.4. The class families in the
// header name these classes, so a rename has to be made in both places.
constexpr std::string_view kStyleSheet =
    ".obp-g{stroke:#8a879455;stroke-width:1}"
    ".obp-f{fill:none;stroke:#8a8794}"
    ".obp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".obp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".obp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".obp-c2,.obp-c3,.obp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".obp-c2{stroke:#18a874}"
    ".obp-c3{stroke:#7a5cf0}"
    ".obp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".obp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".obp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".obp-d{fill:#e0306f}"
    ".obp-d2{fill:#18a874}"
    ".obp-d3{fill:#7a5cf0}"
    ".obp-d4{fill:#8a8794}"
    ".obp-b{fill:#e0306f99}"
    ".obp-b2{fill:#18a87499}"
    ".obp-b3{fill:#7a5cf099}"
    ".obp-b4{fill:#8a879473}"
    ".obp-s{fill:#e0306f40}"
    ".obp-s2{fill:#18a87440}"
    ".obp-s3{fill:#7a5cf040}"
    ".obp-s4{fill:#8a879440}"
    ".obp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
    ".obp-lt{fill:#7f7c8a;font-size:13px}"
    ".obp-k{fill:none;stroke:#8a8794;stroke-width:2}"
    ".obp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".obp-hp{fill:#e0306f}"
    ".obp-hn{fill:#7a5cf0}"
    ".obp-hu{fill:#ffffff}"
    ".obp-ht{fill:#000000;font-family:ui-monospace,Menlo,Consolas,monospace}";

// The search resumes behind each match in the source text, so inserted text is never searched
// again. The pattern must not be empty: it would match at the same place forever.
std::string replaced_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, at)) {
    out.append(text.substr(at, found - at)).append(to);
    at = found + from.size();
  }
  return out.append(text.substr(at));
}

// The leading blank lets calls be chained straight after a tag name. The value is written as
// given, so it must hold no quotes or markup.
std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

// The -t and -d ids must stay the same as those fig_push_figure writes on the title and desc
// elements.
std::string opening_tag(const std::string& figure_id) {
  return "<svg" + attribute("class", "obp") + attribute("viewBox", "0 0 520 340") + attribute("role", "img") +
         attribute("aria-labelledby", figure_id + "-t") + attribute("aria-describedby", figure_id + "-d") +
         attribute("xmlns", "http://www.w3.org/2000/svg") +
         attribute("font-family", "system-ui, sans-serif") + attribute("font-size", "12") +
         attribute("width", "520") + attribute("height", "340") + ">";
}

}  // namespace

std::string svg_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The control character test below casts to unsigned because, where char is signed, the bytes
    // of non-ASCII letters are negative and would be dropped too.
    const char c = text[i];
    // XML 1.0 allows no other control character, not even as a reference, nor U+FFFE and U+FFFF:
    // they are dropped so that a user's text can never break the document.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (text.substr(i, 3) == "\xEF\xBF\xBE" || text.substr(i, 3) == "\xEF\xBF\xBF") {
      // Together with the loop's own step this skips all three bytes.
      i += 2;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void fig_push_figure(std::string_view inputs_sentence, std::string_view key, FigureList& figures,
                     std::optional<FigureDraft> draft) {
  if (!draft || figures.size() >= kMostFigures) return;
  // With key "k" and two figures in the list, n is 3: the ids start with "obr-k-3", CLIPID becomes
  // "obr-k-3-k" and the slug is "k-live-3".
  const std::string n = std::to_string(figures.size() + 1);
  const std::string figure_id = "obr-" + std::string(key) + "-" + n;
  std::string caption = draft->caption + std::string(inputs_sentence);
  std::string svg = opening_tag(figure_id) + "<style>" + std::string(kStyleSheet) + "</style><title id=\"" +
                    figure_id + "-t\">" + svg_escape(draft->title) + "</title><desc id=\"" + figure_id +
                    "-d\">" + svg_escape(caption) + "</desc>" +
                    replaced_all(draft->body, "CLIPID", figure_id + "-k") + "</svg>";
  // Title and caption are moved only now, since the SVG above was built from them; the record
  // keeps both unescaped.
  figures.push_back(
      {std::string(key) + "-live-" + n, std::move(draft->title), std::move(svg), std::move(caption)});
}

}  // namespace ob::figures
