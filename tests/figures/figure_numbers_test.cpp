// Every figure tells its numbers right, over the worked examples and the hardest inputs: a short
// label keeps the leading digits, a heat cell that has no room for its number is marked and
// counted, no two tick labels of one axis read the same, a sweep follows an output that moves,
// and a title that starts with a formula keeps its case.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "core/solve_json.h"
#include "drawn_line.h"
#include "figure_fixture.h"
#include "figure_requests.h"
#include "figures/document/figure_label.h"
#include "figures/figure_entry.h"
#include "figures/plot/bar_chart.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "misleading_requests.h"

namespace ob::figures {
namespace {

// The figures of every request, drawn once for all the cases here, on a frozen clock.
const std::vector<FigureRecord>& all_figures() {
  static const std::vector<FigureRecord> figures = [] {
    const ScopedFigureClock clock([]() -> std::uint64_t { return 5'000'000; });
    std::vector<std::string> requests = ob::test::worked_example_requests();
    for (const std::string& request : test::misleading_requests()) requests.push_back(request);
    for (const std::string& request : ob::test::hard_input_requests()) requests.push_back(request);
    std::vector<FigureRecord> all;
    for (const std::string& request : requests) {
      core::engine_solve_json(control::model(), request);
      for (FigureRecord& figure : test::parsed_figures(figure_entry(control::model, request)))
        all.push_back(std::move(figure));
    }
    return all;
  }();
  return figures;
}

// The figure of this slug, the hard input's where a worked example has one too.
const FigureRecord* figure_of(std::string_view slug) {
  const std::vector<FigureRecord>& figures = all_figures();
  const auto found = std::find_if(figures.rbegin(), figures.rend(),
                                  [&](const FigureRecord& figure) { return figure.slug == slug; });
  return found == figures.rend() ? nullptr : &*found;
}

std::vector<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

// A bar's value label either keeps four significant digits or is as precise ("13132"), or keeps at
// least its two leading digits; it never trades them for length.
TEST(FigureNumbers, BarLabelsKeepTheirLeadingDigits) {
  struct Case {
    double value;
    std::size_t bars;  // the bar's share of the 408-pixel plot
    const char* label;
  };
  const Case cases[] = {
      {13132, 8, "13132"},       {13068, 8, "13068"},     {0.09091, 4, "0.09091"},
      {-0.05926, 3, "-0.05926"}, {1.5e100, 6, "1.5e100"}, {123456.7, 16, "123457"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels;
    BarSeries series;
    for (std::size_t i = 0; i < c.bars; ++i) {
      labels.push_back(std::to_string(i + 1));
      series.values.push_back(i == 0 ? c.value : c.value / 2);
    }
    const std::string body = fig_draw_bars(labels, {series}, {}, "", "", "");
    const std::vector<std::string> written = matches(body, std::regex(R"(class="obp-bt"[^>]*>([^<]*)<)"));
    EXPECT_EQ(written.empty() ? std::string() : written.front(), c.label) << c.value << " in " << c.bars;
  }
  const FigureRecord* series = figure_of("ctrl-series-connection-live-1");
  ASSERT_NE(series, nullptr);
  const std::vector<std::string> written =
      matches(series->svg, std::regex(R"(class="obp-bt"[^>]*>([^<]*)<)"));
  EXPECT_EQ(written, (std::vector<std::string>{"1", "28", "322", "1960", "6769", "13132", "13068", "5040"}));
}

// A label with too little room shows fewer whole entries of its lists, leaves its later parts
// out, then takes shorter correct roundings; the value after "=" always stands.
TEST(FigureNumbers, ShortLabelsDropEntriesPartsAndDigitsNeverCutANumber) {
  const LabelPart column{
      "first_column", LabelPart::Kind::List, {1, 0.9042169856929884, 0.2489, 0.001}, {}, {}};
  const LabelPart mark = fig_number_part("rhp_roots", 0);
  const LabelPart huge = fig_number_part("Tr_0_100", 5.5813e300, "s");
  struct Case {
    FigureLabel label;
    double characters;  // the room, in characters of the mono face
    const char* text;
  };
  const Case cases[] = {
      {{{mark, column}, ";  "}, 60, "rhp_roots = 0;  first_column = [1, 0.9042, 0.2489, 0.001]"},
      {{{mark, column}, ";  "}, 46, "rhp_roots = 0;  first_column = [1, 0.9042, …]"},
      {{{mark, column}, ";  "}, 37, "rhp_roots = 0;  first_column = [1, …]"},
      {{{mark, column}, ";  "}, 36, "rhp_roots = 0"},
      {{{mark, fig_number_part("coefficients[2]", 0.9042169856929884)}, " at "},
       44,
       "rhp_roots = 0 at coefficients[2] = 0.9042"},
      {{{fig_number_part("time_constant", 150000, "s")}, {}}, 23, "time_constant = 1.5e5 s"},
      {{{huge}, {}}, 22, "Tr_0_100 = 5.581e300 s"},
      {{{huge}, {}}, 21, "Tr_0_100 = 5.58e300 s"},
      {{{huge}, {}}, 20, "Tr_0_100 = 5.6e300 s"},
      {{{huge}, {}}, 16, "Tr_… = 5.6e300 s"},
  };
  const double character = fig_text_width("0", TextFace::Mono, 15);
  for (const Case& c : cases) {
    EXPECT_EQ(fig_fit_label(c.label, TextFace::Mono, 15, c.characters * character), c.text) << c.characters;
  }
}

// Over every figure, a label ends no number early: the only "…" of a mark or top label stands for
// list entries left out ("[1, …]") or, at the last, for the end of a name before its value.
TEST(FigureNumbers, NoLabelEndsInsideANumber) {
  const std::regex mark_text(R"(<text class="obp-mt"[^>]*>([^<]*)</text>)");
  std::size_t labels = 0;
  for (const FigureRecord& figure : all_figures()) {
    for (const std::string& label : matches(figure.svg, mark_text)) {
      ++labels;
      EXPECT_EQ(label.find("..."), std::string::npos) << figure.slug << ": " << label;
      for (std::size_t at = label.find("\u2026"); at != std::string::npos;
           at = label.find("\u2026", at + 1)) {
        const std::string after = label.substr(at + 3);
        EXPECT_TRUE(after.starts_with("]") || after.starts_with(" = ")) << figure.slug << ": " << label;
      }
    }
  }
  EXPECT_GT(labels, 200u);
}

// Every sentence of every caption is true together with the others: a line said to grow without
// bound is given no height ("reaching 1.365e12" beside a pole at the same place said both), a
// height said to be reached lies beyond the value axis and reads apart from its ends ("reaching 1"
// on an axis from 0.9999994 to 1.0000002 did not), and a stretch beyond the plot runs from a place
// to a later one.
TEST(FigureNumbers, NoCaptionContradictsItself) {
  // "The line of y grows ..." and "The lines of K[1] and K[2] grow ...": every line named.
  const std::regex unbounded(
      R"(The lines? of ((?:\S+(?:, | and ))*\S+) (?:grows?|breaks?) [^.]*without bound)");
  const std::string number = "(-?[0-9.e-]*[0-9])";
  const std::regex reached(", reaching " + number + " at|, where it is " + number);
  const std::regex stretch(" runs from " + number + " to " + number);
  std::size_t unbounded_captions = 0;
  std::size_t heights = 0;
  for (const FigureRecord& figure : all_figures()) {
    const std::string& caption = figure.caption;
    std::vector<std::string> names;
    for (const std::string& named : matches(caption, unbounded)) {
      ++unbounded_captions;
      const std::regex each(R"(([^ ,]+)(?:, | and |$))");
      for (const std::string& name : matches(named, each)) names.push_back(name);
    }
    for (const std::string& name : names) {
      const std::regex height(" " + std::regex_replace(name, std::regex(R"([\[\]])"), R"(\$&)") +
                              R"( leaves the plot [^A-Z]*(reaching|where it is))");
      EXPECT_FALSE(std::regex_search(caption, height)) << figure.slug << ": " << caption;
    }
    for (auto it = std::sregex_iterator(caption.begin(), caption.end(), reached);
         it != std::sregex_iterator(); ++it) {
      ++heights;
      const std::string text = (*it)[1].matched ? (*it)[1] : (*it)[2];
      const double value = std::stod(text);
      const test::AxisRead y = test::axis_from(figure.svg, false);
      const double low = y.value(kPlotBottom);
      const double high = y.value(kPlotTop);
      EXPECT_TRUE(value < low || value > high)
          << figure.slug << ": " << text << " inside " << low << " .. " << high << "\n"
          << caption;
    }
    for (auto it = std::sregex_iterator(caption.begin(), caption.end(), stretch);
         it != std::sregex_iterator(); ++it)
      EXPECT_LT(std::stod((*it)[1]), std::stod((*it)[2])) << figure.slug << ": " << caption;
  }
  EXPECT_GT(unbounded_captions, 5u);
  EXPECT_GE(heights, 3u);
}

// Axis titles say in words what their axis shows, whole: never the bare symbol of the output the
// caption marks ("rhp_roots", "det_Wc", "char_poly[2]"), never cut ("Closed-loop characteristic
// polynom…"); a long one is set smaller instead.
TEST(FigureNumbers, AxisTitlesAreWholeWords) {
  const std::regex turned(R"re(rotate\(-90\)" text-anchor="middle">([^<]*)</text>)re");
  const std::regex across(R"re(y="326" text-anchor="middle">([^<]*)</text>)re");
  const std::regex marked(R"(gives (\S+) = )");
  std::size_t set_smaller = 0;
  for (const FigureRecord& figure : all_figures()) {
    const std::vector<std::string> symbols = matches(figure.caption, marked);
    std::vector<std::string> titles = matches(figure.svg, turned);
    for (const std::string& title : matches(figure.svg, across)) titles.push_back(title);
    for (const std::string& title : titles) {
      EXPECT_FALSE(title.ends_with("\u2026") || title.ends_with("...")) << figure.slug << ": " << title;
      for (const std::string& symbol : symbols)
        EXPECT_FALSE(title == symbol || title.starts_with(symbol + " (")) << figure.slug << ": " << title;
    }
    set_smaller += figure.svg.find("<text class=\"obp-l\" style=\"font-size:") != std::string::npos;
  }
  EXPECT_GE(set_smaller, 3u);
}

// A curve of one output against another pictures a relation: only values of one sweep are drawn
// so, never a gain over poles nor a numerator over a denominator.
TEST(FigureNumbers, NoCurveOfUnrelatedLists) {
  for (const FigureRecord& figure : all_figures())
    EXPECT_EQ(figure.title.find(" against "), std::string::npos) << figure.slug << ": " << figure.title;
}

// Every bar carries its value, across the bar or turned along it, so a bar too short to see still
// tells its size and sign.
TEST(FigureNumbers, EveryBarCarriesItsValue) {
  const std::regex bar(R"re(<rect class="obp-b[0-9]?" x="[^"]*" y="([^"]*)")re");
  const std::regex value(R"(<text class="obp-bt"[^>]*>([^<]*)</text>)");
  std::size_t charts = 0;
  for (const FigureRecord& figure : all_figures()) {
    // A bar chart has no horizontal scale: a grid sweep's shaded cells, under vertical grid
    // lines, are no bars.
    if (figure.svg.find("y1=\"44\" x2=") != std::string::npos) continue;
    std::vector<std::string> bars = matches(figure.svg, bar);
    std::erase(bars, "28");  // the legend's swatches
    if (bars.empty()) continue;
    ++charts;
    const std::vector<std::string> values = matches(figure.svg, value);
    EXPECT_EQ(values.size(), bars.size()) << figure.slug;
    for (const std::string& text : values) EXPECT_FALSE(text.empty()) << figure.slug;
  }
  EXPECT_GT(charts, 20u);
  // The first column of a Routh array: its signs are the point, on bars from -3.75e15 to 5e10,
  // and every bar's label shows its sign.
  const std::string request = test::misleading_requests()[3];
  const json::Value answer = json::read(core::engine_solve_json(control::model(), request)).value();
  std::size_t negative = 0;
  for (const json::Value& entry : answer.find("values")->items()) {
    if (entry.items()[0].as_string() != "first_column") continue;
    for (const json::Value& x : entry.items()[1].items()) negative += x.to_double().value_or(0) < 0 ? 1 : 0;
  }
  EXPECT_GE(negative, 3u);
  const auto routh = std::find_if(all_figures().begin(), all_figures().end(), [](const FigureRecord& figure) {
    return figure.caption.starts_with("Every entry of first_column as computed for your inputs (12 entries");
  });
  ASSERT_NE(routh, all_figures().end());
  const std::vector<std::string> values = matches(routh->svg, value);
  EXPECT_EQ(values.size(), 12u);
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(values.begin(), values.end(),
                                                   [](const std::string& v) { return v.starts_with('-'); })),
            negative);
}

// Every cell of a numbered grid shows its number or the mark, and the caption counts the marks.
TEST(FigureNumbers, HeatCellsShowOrCountEveryNumber) {
  const std::regex count_sentence(R"((One|\d+) values? (?:is|are) too long for (?:its|their) cells?)");
  std::size_t grids = 0;
  for (const FigureRecord& figure : all_figures()) {
    const std::size_t cells = test::svg_texts_after(figure.svg, "class=\"obp-hp\"").size() +
                              test::svg_texts_after(figure.svg, "class=\"obp-hn\"").size();
    const std::vector<std::string> numbers = test::svg_texts_after(figure.svg, "<text class=\"obp-ht\"");
    if (cells == 0 || cells > 144) continue;
    ++grids;
    EXPECT_EQ(numbers.size(), cells) << figure.slug << ": a cell without its number or mark";
    const auto marks = static_cast<std::size_t>(std::count_if(
        numbers.begin(), numbers.end(), [](const std::string& n) { return n.ends_with(">\u2026"); }));
    std::smatch said;
    const bool counted = std::regex_search(figure.caption, said, count_sentence);
    EXPECT_EQ(counted ? (said[1] == "One" ? 1u : std::stoul(said[1])) : 0u, marks) << figure.slug;
  }
  EXPECT_GT(grids, 5u);
}

// The labels of one axis never repeat: as many digits as tell them apart, or a common offset; and
// each stands on its own line.
TEST(FigureNumbers, NoTwoTickLabelsOfOneAxisReadTheSame) {
  const std::regex y_tick(R"(<text class="obp-t" x="90" y="[^"]*" text-anchor="end">([^<]*)</text>)");
  const std::regex x_tick(
      R"(<line class="obp-g" x1="[^"]*" y1="44" x2="[^"]*" y2="278"/><text class="obp-t" x="[^"]*" y="298" text-anchor="middle">([^<]*)</text>)");
  for (const FigureRecord& figure : all_figures()) {
    for (const std::regex* axis : {&y_tick, &x_tick}) {
      std::set<std::string> seen;
      for (const std::string& label : matches(figure.svg, *axis))
        EXPECT_TRUE(seen.insert(label).second) << figure.slug << " repeats the tick label " << label;
    }
  }
  // An x label stands centred on its grid line, or is left out: never shifted to another place.
  const std::regex x_label(
      R"re(<line class="obp-g" x1="([^"]*)" y1="44" x2="[^"]*" y2="278"/><text class="obp-t" x="([^"]*)" y="298")re");
  for (const FigureRecord& figure : all_figures()) {
    for (auto it = std::sregex_iterator(figure.svg.begin(), figure.svg.end(), x_label);
         it != std::sregex_iterator(); ++it)
      EXPECT_EQ((*it)[1], (*it)[2]) << figure.slug;
  }
  // Labels that count from the first tick start from "+0", never from a rounding's residue.
  for (const FigureRecord& figure : all_figures()) {
    const std::vector<std::string> labels = matches(figure.svg, y_tick);
    if (std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l.starts_with('+'); })) {
      EXPECT_EQ(labels.front(), "+0") << figure.slug;
    }
  }
  const FigureRecord* damping = figure_of("ctrl-damping-from-overshoot-live-1");
  ASSERT_NE(damping, nullptr);
  EXPECT_TRUE(std::regex_search(damping->svg, std::regex("Damping ratio \u2212 0\\.99998[0-9]*</text>")))
      << "the labels count from the first tick, which the title names";
}

// A figure writes every number one way, its ticks, labels and caption alike: an exponent without
// "+" or leading zeros ("5e300", "6.592e300", "2e-5"), never "1e+300" beside "2e301". The inputs
// sentence is left out: it repeats the user's own texts.
TEST(FigureNumbers, EveryExponentIsWrittenOneWay) {
  const std::regex text(R"(>([^<>]*)</text>)");
  const std::regex long_exponent(R"([0-9]e(\+|-?0)[0-9])");
  const std::regex exponent(R"([0-9]e-?[1-9])");
  std::size_t with_exponents = 0;
  for (const FigureRecord& figure : all_figures()) {
    std::vector<std::string> texts = matches(figure.svg, text);
    texts.push_back(figure.caption.substr(0, figure.caption.find(" Your inputs: ")));
    bool any = false;
    for (const std::string& t : texts) {
      EXPECT_FALSE(std::regex_search(t, long_exponent)) << figure.slug << ": " << t;
      any = any || std::regex_search(t, exponent);
    }
    with_exponents += any ? 1 : 0;
  }
  EXPECT_GT(with_exponents, 10u);
  // The Routh sweep of an entry of 6.592e300, whose ticks and mark once took three spellings.
  EXPECT_TRUE(std::any_of(all_figures().begin(), all_figures().end(), [](const FigureRecord& figure) {
    return figure.svg.find(">5e300</text>") != std::string::npos &&
           figure.svg.find(">1e301</text>") != std::string::npos &&
           figure.svg.find("= 6.592e300</text>") != std::string::npos;
  }));
}

// A marked point's numbers read the same in its label and in its caption's "Marked:" sentence:
// "q0 = 50002 at Kd = 0.5" is not "gives q0 = 5e4" below it.
TEST(FigureNumbers, AMarkedPointReadsTheSameInItsLabelAndCaption) {
  const std::regex mark_label(
      R"re(<circle class="obp-m"[^>]*/><text class="obp-mt"[^>]*>(.+?) = (\S+) at (.+?) = (\S+)</text>)re");
  std::size_t marked = 0;
  for (const FigureRecord& figure : all_figures()) {
    std::smatch label;
    if (!std::regex_search(figure.svg, label, mark_label)) continue;
    ++marked;
    EXPECT_NE(figure.caption.find(" Marked: your " + std::string(label[3]) + " = " + std::string(label[4])),
              std::string::npos)
        << figure.slug << ": " << label[0] << "\n"
        << figure.caption;
    EXPECT_NE(figure.caption.find(" gives " + std::string(label[1]) + " = " + std::string(label[2]) + "."),
              std::string::npos)
        << figure.slug << ": " << label[0] << "\n"
        << figure.caption;
  }
  EXPECT_GT(marked, 50u);
}

// The unit of a number text's last digit: "-53.824" gives 0.001, "460" 1, "1.5e22" 1e21.
double last_digit_unit(const std::string& text) {
  const std::size_t e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  return std::pow(10.0, exponent - decimals);
}

// Every tick label names its own tick's value: read off the axes by their labels, a marked point
// stands where its label's numbers put it, to within half a unit of the last digit they write and
// half a pixel. A label that rounds its tick to another tick's place moves every reading: on ticks
// -53.835, -53.83, -53.825 labelled "-53.84", "-53.83", "-53.82" the mark K = -53.824 stood 56
// pixels from where the labels put it.
TEST(FigureNumbers, AMarkStandsWhereTheTickLabelsPlaceIt) {
  const std::regex mark(
      R"re(<circle class="obp-m" cx="([0-9.]+)" cy="([0-9.]+)" r="6"/><text class="obp-mt"[^>]*>[^<]*? = ([-+.e0-9]+)(?: at [^<]*? = ([-+.e0-9]+))?</text>)re");
  std::size_t read = 0;
  for (const FigureRecord& figure : all_figures()) {
    std::smatch found;
    if (!std::regex_search(figure.svg, found, mark)) continue;
    const double cx = std::stod(found[1]);
    const double cy = std::stod(found[2]);
    const std::pair<bool, std::string> readings[] = {{false, found[3]}, {true, found[4]}};
    for (const auto& [x_axis, text] : readings) {
      if (text.empty() || test::labelled_ticks(figure.svg, x_axis).size() < 2) continue;
      const test::AxisRead axis = test::axis_from(figure.svg, x_axis);
      const double value = std::stod(text);
      const double drawn = axis.pixel(value);
      const double rounding = std::fabs(axis.pixel(value + last_digit_unit(text) / 2) - drawn);
      EXPECT_LE(std::fabs(drawn - (x_axis ? cx : cy)), rounding + 0.5)
          << figure.slug << ": " << (x_axis ? "x" : "y") << " = " << text << "\n"
          << found[0];
      ++read;
    }
  }
  EXPECT_GT(read, 100u);
}

// The y values of a path's points, in pixels.
std::vector<double> path_rows(const std::string& d) {
  std::vector<double> rows;
  const std::regex point(R"([ML][-0-9.]+,([-0-9.]+))");
  for (const std::string& row : matches(d, point)) rows.push_back(std::stod(row));
  return rows;
}

// An input sweep follows an output that moves: its first line (drawn last, on top of the others,
// in whatever colour the answer gave its output) is never flat, and the discretised denominators
// (leading coefficient 1) are followed from their second entry.
TEST(FigureNumbers, SweepsFollowAnOutputThatMoves) {
  for (const FigureRecord& figure : all_figures()) {
    if (!figure.title.ends_with(" varies")) continue;
    const std::vector<test::SeriesPath> lines = test::series_paths(figure.svg);
    if (lines.empty()) continue;
    const std::vector<double> rows = path_rows(lines.back().data);
    ASSERT_FALSE(rows.empty()) << figure.slug;
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
    EXPECT_GT(*high - *low, 1.0) << figure.slug << " follows a flat line: " << figure.title;
  }
  for (const char* slug :
       {"ctrl-tustin-live-1", "ctrl-tustin-live-3", "ctrl-backward-euler-live-1", "ctrl-forward-euler-live-1",
        "ctrl-c2d-zoh-live-1", "ctrl-tustin-prewarp-live-1"}) {
    const FigureRecord* figure = figure_of(slug);
    ASSERT_NE(figure, nullptr) << slug;
    EXPECT_TRUE(figure->title.starts_with("Entry 2 of the denominator in z as")) << figure->title;
    EXPECT_EQ(figure->caption.find("denz[1]"), std::string::npos) << figure->caption;
  }
}

TEST(FigureNumbers, ATitleThatStartsWithAFormulaKeepsItsCase) {
  const FigureRecord* poly = figure_of("ctrl-specs-to-poles-live-2");
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->title, "The computed s^2 + 2 sigma s + wn^2");
  for (const FigureRecord& figure : all_figures())
    EXPECT_EQ(figure.title.find("S^2"), std::string::npos) << figure.slug << ": " << figure.title;
}

}  // namespace
}  // namespace ob::figures
