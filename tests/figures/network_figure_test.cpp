// The network figure: which inputs and answer values give edges, the caps on edges and nodes,
// the circle and the coordinates layouts, filled, ringed and labelled nodes, weights, texts;
// then end to end over the synthetic pack's shortest path.

#include "figures/drawers/network_figure.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/solve_json.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "json/reader.h"
#include "synthetic_pack.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

// Every input a network may meet: the edges, a second edge list, texts and numbers that name
// nodes, two coordinate matrices and a choice.
const char* const kNetworkPack = R"json({
  "kinds": {}, "relations": [],
  "procedures": [
    {"key": "fig_net", "name": "Net", "primary": "y", "native": true,
     "inputs": [{"symbol": "links", "kind": "text", "meaning": "the links", "type": "edges", "required": false},
                {"symbol": "mark", "kind": "text", "meaning": "marked nodes", "type": "text", "required": false},
                {"symbol": "count", "kind": "number", "meaning": "a count", "type": "number", "required": false},
                {"symbol": "level", "kind": "number", "meaning": "a level", "type": "integer", "required": false},
                {"symbol": "picks", "kind": "number", "meaning": "picks", "type": "vector", "required": false},
                {"symbol": "xy", "kind": "number", "meaning": "places", "type": "matrix", "required": false},
                {"symbol": "uv", "kind": "number", "meaning": "other places", "type": "matrix", "required": false},
                {"symbol": "mode", "kind": "text", "meaning": "mode", "type": "choice", "choices": ["A", "B"],
                 "required": false}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value"}]}]})json";

// The function-local static parses the JSON on the first call and keeps the pack until the program
// ends, so the reference returned here stays valid for contexts built from it. A pack text that
// fails to load stops at value() on that first call.
const core::Pack& network_pack() {
  static const core::Pack pack = core::load_pack_from_text(kNetworkPack).value();
  return pack;
}

using Texts = std::vector<std::pair<std::string, std::string>>;

// Both lists are vectors of pairs, not maps, because order carries meaning in the tests below: a
// later coordinate matrix replaces an earlier one, and the first list of numbers is the one that
// labels the nodes. Cases fill the struct by position, inputs first, so an empty first brace means
// an answer without inputs.
struct Given {
  Texts inputs;  // name and the text the user typed
  Texts answer;  // symbol and the value as JSON text
};

// The drawer's draft, framed as the first figure of a request and checked as XML.
std::optional<FigureDraft> draw(const Given& given) {
  // Inputs go in as raw text under their symbols, so the typing declared in kNetworkPack is part
  // of what a case exercises. That is how a text that does not type, or a symbol without a
  // declaration, can be tested.
  core::RequestInputs inputs;
  for (const auto& [name, text] : given.inputs) inputs.emplace_back(name, core::InputValue::text(text));
  AnswerValues values;
  for (const auto& [symbol, json_text] : given.answer)
    values.push_back({symbol, "", "", json::read(json_text).value()});
  // A case without an answer still gets y = 1. With links such as "1-2, 2-3" this 1 equals a node
  // name, yet the ring cases expect no "Filled" sentence, because a single value under a plain
  // symbol fills nothing.
  if (values.empty()) values.push_back({"y", "", "", json::Value::number(std::int64_t{1})});
  const FigureContext context = fig_make_context(network_pack(), "fig_net", std::nullopt, values, inputs);
  std::optional<FigureDraft> draft = fig_draw_network(context);
  if (draft) {
    // The draft is framed only to check the finished SVG; callers look at the bare draft. EXPECT
    // is used because the ASSERT macros return without a value and do not compile in a function
    // that returns one. The SVG is printed on failure.
    FigureList framed;
    fig_push_figure("", "fig-net", framed, draft);
    EXPECT_EQ(ob::test::xml_fault(framed.at(0).svg), "") << framed.at(0).svg;
  }
  return draft;
}

// The search moves on by one character after a hit, so overlapping hits count: "aa" occurs twice
// in "aaa". Needles below therefore include quotes, a tag or a closing bracket to pin down one
// kind of element.
std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// "A-B, B-C, ..." over the nodes n0, n1, ... as a path, with a weight on each edge when asked.
std::string chain_edges(std::size_t edges, bool weighted) {
  // A path of n edges has n + 1 nodes, so a caller that wants a number of nodes passes one less.
  // chain_edges(2, true) gives "n0-n1 1, n1-n2 2"; the weights start at 1 and differ from edge to
  // edge.
  std::string text;
  for (std::size_t i = 0; i < edges; ++i) {
    if (i > 0) text += ", ";
    text += "n" + std::to_string(i) + "-n" + std::to_string(i + 1);
    if (weighted) text += " " + std::to_string(i + 1);
  }
  return text;
}

// A JSON list of pairs among ten nodes (so that many pairs stay within the node cap).
std::string answer_pairs(std::size_t pairs) {
  // answer_pairs(2) gives [["0","1"],["1","2"]]. Pair 9 closes the ring with ["9","0"] and pair 10
  // repeats pair 0, so a long list holds ten distinct pairs over and over. The 60 lines expected
  // from 70 pairs show that repeated edges are drawn again, not merged.
  std::string text = "[";
  for (std::size_t i = 0; i < pairs; ++i) {
    text +=
        (i > 0 ? ",[\"" : "[\"") + std::to_string(i % 10) + "\",\"" + std::to_string((i + 1) % 10) + "\"]";
  }
  return text + "]";
}

// A triangle A, B, C with the tail C-D-E. The nodes first appear in the order A, B, C, D, E, which
// sets their places on the circle and decides which entry of a five-number answer belongs to which
// node.
const std::string kFive = "A-B, B-C, C-A, C-D, D-E";

// Coordinates are compared as text, so callers must write them with one decimal, as the drawer
// does. The leading blank and the closing quotes make the match cover both attributes whole.
std::string circle_at(std::string_view x, std::string_view y) {
  return " cx=\"" + std::string(x) + "\" cy=\"" + std::string(y) + "\"";
}

// The two sources treat the edge cap of 60 differently. An input with 61 edges gives no figure,
// while a single answer list of 70 pairs is cut to its first 60. Two answer lists of 40 pairs, 80
// together, give no figure.
TEST(NetworkFigure, EdgesComeFromAnEdgesInputElseFromTheAnswer) {
  struct Case {
    std::string what;
    Given given;
    std::string title;  // empty: no figure
    std::size_t lines = 0;
  };
  // The case of 60 edges passes the edge cap and fails on its 61 nodes, since the node cap is 32.
  // In "A-B 1, B-C" just one edge has a weight, which does not type as edges, so the answer takes
  // over.
  const std::vector<Case> cases = {
      {"an edges input", {{{"links", kFive}}, {}}, "The network of links (5 nodes, 5 edges)", 5},
      {"an empty edges input and no edge list in the answer", {{{"links", ""}}, {}}, ""},
      {"an empty edges input hands over to the answer",
       {{{"links", ""}}, {{"edges", R"([["A","B"]])"}}},
       "The computed edges as a graph",
       1},
      {"the input wins over the answer",
       {{{"links", "A-B"}}, {{"edges", R"([["P","Q"],["Q","R"]])"}}},
       "The network of links (2 nodes, 1 edges)",
       1},
      {"an input that does not type is passed over",
       {{{"links", "A-B 1, B-C"}}, {{"edges", R"([["P","Q"]])"}}},
       "The computed edges as a graph",
       1},
      {"61 edges from an input", {{{"links", chain_edges(61, false)}}, {}}, ""},
      {"60 edges, 61 nodes", {{{"links", chain_edges(60, false)}}, {}}, ""},
      {"70 pairs in the answer: the first 60",
       {{}, {{"edges", answer_pairs(70)}}},
       "The computed edges as a graph",
       60},
      {"two answer lists of 40 pairs",
       {{}, {{"edges", answer_pairs(40)}, {"more_edges", answer_pairs(40)}}},
       ""},
      {"the last contributing answer value names it",
       {{}, {{"edges", R"([["A","B"]])"}, {"tree_edges", R"([["B","C"]])"}}},
       "The computed tree_edges as a graph",
       2},
      {"an element that is no pair", {{}, {{"edges", R"([["A","B"],["C"]])"}, {"best_node", "\"A\""}}}, ""},
      {"an element that is no array", {{}, {{"edges", R"([["A","B"],"C"])"}}}, ""},
      {"a symbol without edge", {{}, {{"path", R"([["A","B"]])"}}}, ""},
      {"the symbol test is case-sensitive", {{}, {{"Edges", R"([["A","B"]])"}}}, ""},
      {"a value that is no array", {{}, {{"edges", "\"A-B\""}}}, ""},
      {"no edges anywhere", {{{"mark", "A"}}, {}}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> draft = draw(c.given);
    if (c.title.empty()) {
      EXPECT_FALSE(draft) << c.what;
      continue;
    }
    ASSERT_TRUE(draft) << c.what;
    EXPECT_EQ(draft->title, c.title) << c.what;
    // The needle includes the tag because rings are circles of the same class obp-k and would
    // otherwise be counted as edges.
    EXPECT_EQ(occurrences(draft->body, "<line class=\"obp-k\""), c.lines) << c.what;
  }
}

TEST(NetworkFigure, NodesOfAnswerPairsAreWrittenAsTheirJsonText) {
  const std::optional<FigureDraft> numbers = draw({{}, {{"edges", "[[1,2],[2,3]]"}}});
  ASSERT_TRUE(numbers);
  for (const char* node : {">1</text>", ">2</text>", ">3</text>"})
    EXPECT_NE(numbers->body.find(node), std::string::npos);
  // A pair may carry further elements, which are ignored, whereas the one-element ["C"] in the
  // test above rejects the figure. The node's JSON text [0,1] has five characters, so it is cut to
  // its first character and three dots.
  const std::optional<FigureDraft> nested = draw({{}, {{"edges", R"([[[0,1],"B","ignored"]])"}}});
  ASSERT_TRUE(nested);
  EXPECT_NE(nested->body.find(">[...</text>"), std::string::npos) << "the node [0,1], cut to four characters";
}

// Nodes shrink from radius 13 to 9 above 16 nodes, and above 32 there is no figure. The chain for
// 33 nodes has 32 edges, well under the edge cap, so the node cap alone explains the refusal. No
// ring is drawn here, so the radius count equals the node count.
TEST(NetworkFigure, NodeCapAndNodeSize) {
  struct Case {
    std::size_t nodes;
    std::string radius;  // empty: no figure
  };
  for (const Case& c :
       std::vector<Case>{{16, R"( r="13"/>)"}, {17, R"( r="9"/>)"}, {32, R"( r="9"/>)"}, {33, ""}}) {
    const std::optional<FigureDraft> draft = draw({{{"links", chain_edges(c.nodes - 1, false)}}, {}});
    if (c.radius.empty()) {
      EXPECT_FALSE(draft) << c.nodes << " nodes";
      continue;
    }
    ASSERT_TRUE(draft) << c.nodes << " nodes";
    EXPECT_EQ(occurrences(draft->body, c.radius), c.nodes) << c.nodes << " nodes";
  }
}

// The expected points lie on an ellipse centred at (300, 165), 136.25 wide and 109 high from the
// centre. Five nodes stand 72 degrees apart: the second is at x = 300 + 136.25 sin 72° = 429.6 and
// y = 165 - 109 cos 72° = 131.3. SVG's y grows downwards, so subtracting the cosine starts at the
// top.
TEST(NetworkFigure, CircleLayoutStartsAtTheTopAndRunsClockwise) {
  const std::optional<FigureDraft> five = draw({{{"links", kFive}}, {}});
  ASSERT_TRUE(five);
  EXPECT_EQ(five->caption, "The 5 edges as given, drawn with the nodes on a circle.");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"300.0", "56.0"}, {"429.6", "131.3"}, {"380.1", "253.2"}, {"219.9", "253.2"}, {"170.4", "131.3"}};
  std::size_t last = 0;
  for (const auto& [x, y] : expected) {
    const std::size_t at = five->body.find(R"(<circle class="obp-d4")" + circle_at(x, y) + R"( r="13"/>)");
    ASSERT_NE(at, std::string::npos) << x << " " << y << "\n" << five->body;
    EXPECT_GT(at, last) << "nodes in order of first appearance";
    last = at;
  }
  EXPECT_NE(five->body.find(R"(<text class="obp-bt" x="300.0" y="60.5" text-anchor="middle">A</text>)"),
            std::string::npos);
  // SVG paints in document order, so circles written after the lines cover the line ends that run
  // to the node centres.
  EXPECT_LT(five->body.find("<line"), five->body.find("<circle")) << "edges under the nodes";

  // A self-loop keeps its edge in the count and is drawn as a line of length zero at its single
  // node, which stands at the top of the circle. Title and caption keep the plural for one.
  const std::optional<FigureDraft> loop = draw({{{"links", "A-A"}}, {}});
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->title, "The network of links (1 nodes, 1 edges)");
  EXPECT_EQ(loop->caption.rfind("The 1 edges as given", 0), 0u);
  EXPECT_NE(loop->body.find(R"(<line class="obp-k" x1="300.0" y1="56.0" x2="300.0" y2="56.0"/>)"),
            std::string::npos);
}

TEST(NetworkFigure, NodeTextsAreCutToFourCharactersAndEscaped) {
  // "Alpha" has five characters and is cut, while "Node" with four is kept. The name a<b becomes
  // six characters once escaped but is still written whole, so the length is taken before
  // escaping.
  const std::optional<FigureDraft> draft = draw({{{"links", "Alpha-Node, Node-a<b"}}, {}});
  ASSERT_TRUE(draft);
  EXPECT_NE(draft->body.find(">A...</text>"), std::string::npos);
  EXPECT_NE(draft->body.find(">Node</text>"), std::string::npos);
  EXPECT_NE(draft->body.find(">a&lt;b</text>"), std::string::npos);
}

TEST(NetworkFigure, NodesNamedByRowNumbersStandAtTheMatrixCoordinates) {
  struct Case {
    std::string what;
    Texts inputs;
    std::vector<std::pair<std::string, std::string>> positions;  // empty: the circle stays
  };
  // "Later" means later in the request: xy is declared before uv in the pack, yet wins when given
  // after it. In the "+2" case row 1, (9, 9), belongs to no node and does not affect the scale.
  // Nodes at one place have no extent to scale by and land on the centre. The last row number is
  // 2^64, one more than 64 bits hold.
  const std::vector<Case> cases = {
      {"rows 0, 1, 2",
       {{"links", "0-1, 1-2"}, {"xy", "0 0; 4 0; 0 3"}},
       {{"199.1", "236.6"}, {"400.9", "236.6"}, {"199.1", "85.4"}}},
      {"a later matrix replaces an earlier one",
       {{"links", "0-1, 1-2"}, {"uv", "9 9; 9 9; 9 9"}, {"xy", "0 0; 4 0; 0 3"}},
       {{"199.1", "236.6"}, {"400.9", "236.6"}, {"199.1", "85.4"}}},
      {"a matrix of three columns is passed over",
       {{"links", "0-1, 1-2"}, {"xy", "0 0; 4 0; 0 3"}, {"uv", "1 2 3; 4 5 6; 7 8 9"}},
       {{"199.1", "236.6"}, {"400.9", "236.6"}, {"199.1", "85.4"}}},
      {"all nodes at one place",
       {{"links", "0-1"}, {"xy", "5 5; 5 5"}},
       {{"300.0", "161.0"}, {"300.0", "161.0"}}},
      {"all nodes at the origin",
       {{"links", "0-1"}, {"xy", "0 0; 0 0"}},
       {{"300.0", "161.0"}, {"300.0", "161.0"}}},
      {"+2 reads as row 2",
       {{"links", "0-+2"}, {"xy", "0 0; 9 9; 0 3"}},
       {{"300.0", "261.9"}, {"300.0", "60.1"}}},
      {"a row past the matrix", {{"links", "0-1, 1-3"}, {"xy", "0 0; 4 0; 0 3"}}, {}},
      {"a node that is no number", {{"links", "0-1, 1-x"}, {"xy", "0 0; 4 0; 0 3"}}, {}},
      {"a negative row", {{"links", "-1 0"}, {"xy", "0 0; 4 0; 0 3"}}, {}},
      {"a row number past 64 bits", {{"links", "0-18446744073709551616"}, {"xy", "0 0; 4 0; 0 3"}}, {}},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> draft = draw({c.inputs, {}});
    ASSERT_TRUE(draft) << c.what;
    const bool at_coordinates = !c.positions.empty();
    EXPECT_EQ(draft->caption.find("at the given coordinates") != std::string::npos, at_coordinates) << c.what;
    EXPECT_EQ(draft->caption.find("with the nodes on a circle") != std::string::npos, !at_coordinates)
        << c.what;
    for (const auto& [x, y] : c.positions) {
      EXPECT_NE(draft->body.find(circle_at(x, y)), std::string::npos)
          << c.what << " " << x << " " << y << "\n"
          << draft->body;
    }
  }
}

// A list fills nodes when its entries are node names but not the full set, since filling every
// node would single out none. One unknown name drops the whole list. A single value also depends
// on its symbol: best_node and farthest fill, answer does not. A list with one number per node
// labels the nodes instead, unless the numbers are themselves the node names.
TEST(NetworkFigure, TheAnswerFillsAndLabelsNodes) {
  struct Case {
    std::string what;
    std::string links;
    Texts answer;
    std::string sentences;  // the caption after its first sentence
    std::size_t filled;     // circles of class obp-d
  };
  const std::string numbered = "0-1, 1-2, 2-3, 3-4";
  const std::vector<Case> cases = {
      {"a best node", kFive, {{"best_node", "\"C\""}}, " Filled: nodes named by the answer (C).", 1},
      {"a path", kFive, {{"path", R"(["A","C"])"}}, " Filled: nodes named by the answer (A, C).", 2},
      {"a path through every node", kFive, {{"path", R"(["A","B","C","D","E"])"}}, "", 0},
      {"a path with a name that is no node", kFive, {{"path", R"(["A","Z"])"}}, "", 0},
      {"two answers naming one node",
       kFive,
       {{"best_node", "\"C\""}, {"nearest_node", "\"C\""}},
       " Filled: nodes named by the answer (C, C).",
       1},
      {"a single name under a plain symbol", kFive, {{"answer", "\"C\""}}, "", 0},
      {"an integer naming a node",
       "1-2, 2-3",
       {{"farthest", "3"}},
       " Filled: nodes named by the answer (3).",
       1},
      {"a list repeating a node fills it once",
       kFive,
       {{"set", R"(["A","A","B"])"}},
       " Filled: nodes named by the answer (A, B).",
       2},
      {"one number per node", kFive, {{"dist", "[0, 1.5, 2, 3, 4]"}}, " Under each node: its dist.", 0},
      {"numbers that name every node", numbered, {{"order", "[0, 1, 2, 3, 4]"}}, "", 0},
      {"the first list of numbers labels",
       kFive,
       {{"dist", "[0, 1, 2, 3, 4]"}, {"cost", "[5, 6, 7, 8, 9]"}},
       " Under each node: its dist.",
       0},
      {"an entry that is no number", kFive, {{"dist", R"([0, 1, 2, 3, "x"])"}}, "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<FigureDraft> draft = draw({{{"links", c.links}}, c.answer});
    ASSERT_TRUE(draft) << c.what;
    // The first sentence contains no other full stop, so the cut leaves what the answer added,
    // with its leading blank. That is why the expected sentences start with a blank and an
    // unmarked figure expects an empty text.
    const std::size_t first_sentence = draft->caption.find('.') + 1;
    EXPECT_EQ(draft->caption.substr(first_sentence), c.sentences) << c.what;
    // The closing quote in the needle keeps plain nodes, class obp-d4, out of the count. Two
    // answers naming C list it twice in the caption but give one filled circle.
    EXPECT_EQ(occurrences(draft->body, R"(<circle class="obp-d" )"), c.filled) << c.what;
  }
}

TEST(NetworkFigure, LabelsStandUnderTheirNodesWithThreeDigits) {
  // Two nodes stand at the top and bottom of the ellipse, y = 56 and y = 274. Each label sits 28
  // below its node's centre, hence 84 and 302.
  const std::optional<FigureDraft> draft = draw({{{"links", "A-B"}}, {{"dist", "[0.12345, 2]"}}});
  ASSERT_TRUE(draft);
  EXPECT_NE(draft->body.find(R"(<text class="obp-vt" x="300.0" y="84.0" text-anchor="middle">0.123</text>)"),
            std::string::npos)
      << draft->body;
  EXPECT_NE(draft->body.find(R"(<text class="obp-vt" x="300.0" y="302.0" text-anchor="middle">2</text>)"),
            std::string::npos)
      << draft->body;
}

// Rings follow the same rule as fills: names that are not nodes, or that cover every node, ring
// nothing. Text inputs are split into pieces, while a number input is trimmed and taken whole, so
// "1 2" names no node. Names appear in the order of the inputs, hence (3, 1, 2) for level before
// picks.
TEST(NetworkFigure, OtherInputsRingTheNodesTheyName) {
  struct Case {
    std::string what;
    std::string links;
    Texts inputs;
    std::string ringed;  // the caption's ring sentence, or empty
  };
  const std::vector<Case> cases = {
      {"a text naming two nodes", kFive, {{"mark", "A, C"}}, " Ringed: nodes named in the inputs (A, C)."},
      {"a text with a name that is no node", kFive, {{"mark", "A, Q"}}, ""},
      {"a text naming every node", kFive, {{"mark", "A B;C,D E"}}, ""},
      {"a repeated name rings once", kFive, {{"mark", "A;A"}}, " Ringed: nodes named in the inputs (A)."},
      {"a number naming a node", "1-2, 2-3", {{"count", " 2 "}}, " Ringed: nodes named in the inputs (2)."},
      {"an integer and a vector",
       "1-2, 2-3, 3-4",
       {{"level", "3"}, {"picks", "1, 2"}},
       " Ringed: nodes named in the inputs (3, 1, 2)."},
      {"a number input is one piece", "1-2, 2-3", {{"count", "1 2"}}, ""},
      {"a choice input takes no part", kFive, {{"mode", "A"}}, ""},
      {"an input without a declaration takes no part", kFive, {{"other", "A"}}, ""},
  };
  for (const Case& c : cases) {
    Texts inputs = {{"links", c.links}};
    inputs.insert(inputs.end(), c.inputs.begin(), c.inputs.end());
    const std::optional<FigureDraft> draft = draw({inputs, {}});
    ASSERT_TRUE(draft) << c.what;
    const std::size_t first_sentence = draft->caption.find('.') + 1;
    EXPECT_EQ(draft->caption.substr(first_sentence), c.ringed) << c.what;
    // The sentence has no ", " outside its list of names, so separators plus one gives the number
    // of names: (3, 1, 2) has two separators and three rings.
    const std::size_t rings = c.ringed.empty() ? 0 : 1 + occurrences(c.ringed, ", ");
    // A ring is 5 wider than a node of radius 13. It is written with a decimal, "18.0", unlike the
    // node radius "13", so this needle finds rings alone.
    EXPECT_EQ(occurrences(draft->body, R"( r="18.0"/>)"), rings) << c.what;
  }
}

TEST(NetworkFigure, WeightsAreWrittenOnUpToThirtyEdges) {
  // The weight stands 4 right of and 4 above the middle of its edge: the nodes at y = 56 and y =
  // 274 have their midpoint at (300, 165), which gives (304, 161).
  const std::optional<FigureDraft> one = draw({{{"links", "A-B 2.5"}}, {}});
  ASSERT_TRUE(one);
  EXPECT_NE(one->body.find(R"(<text class="obp-vt" x="304.0" y="161.0" text-anchor="middle">2.5</text>)"),
            std::string::npos)
      << one->body;
  // These chains have 31 and 32 nodes, both within the node cap, so the change between them comes
  // from the limit on weights. No answer labels the nodes here, so class obp-vt occurs on weights
  // alone.
  for (std::size_t edges : {30u, 31u}) {
    const std::optional<FigureDraft> draft = draw({{{"links", chain_edges(edges, true)}}, {}});
    ASSERT_TRUE(draft) << edges;
    EXPECT_EQ(occurrences(draft->body, "obp-vt"), edges == 30 ? 30u : 0u) << edges;
    EXPECT_EQ(draft->caption.rfind(
                  "The " + std::to_string(edges) +
                      " edges as given (weights written on them), drawn with the nodes on a circle.",
                  0),
              0u)
        << edges;
  }
  // Edge weights keep four significant digits where node labels keep three: 1.234567 rounds to
  // 1.235.
  const std::optional<FigureDraft> precise = draw({{{"links", "A-B 1234567"}}, {}});
  ASSERT_TRUE(precise);
  EXPECT_NE(precise->body.find(">1.235e6</text>"), std::string::npos) << "four significant digits";
}

TEST(NetworkFigure, SummaryStandsOnTopAndEveryMarkComesTogether) {
  // The values are chosen so that the marks do not interfere. The total 7 names no node, the route
  // leaves out D and E and so may fill, and dist adds up the weights along the chain: 0, 1, 3, 6,
  // 7.
  const std::optional<FigureDraft> draft =
      draw({{{"links", "A-B 1, B-C 2, C-D 3, D-E 1"}, {"mark", "E"}},
            {{"total", "7"}, {"route", R"(["A","B","C"])"}, {"dist", "[0, 1, 3, 6, 7]"}}});
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->body.rfind(R"(<text class="obp-mt" x="96" y="20">total = 7)", 0), 0u) << draft->body;
  EXPECT_EQ(
      draft->caption,
      "The 4 edges as given (weights written on them), drawn with the nodes on a circle. Filled: nodes named "
      "by the answer (A, B, C). Ringed: nodes named in the inputs (E). Under each node: its dist.");
  // The ring comes before the node it surrounds, the label after it.
  const std::size_t ring = draft->body.find(R"(<circle class="obp-k")");
  const std::size_t e_node = draft->body.find(">E</text>");
  // The summary also ends in 7, but its text starts with "total", so ">7</text>" matches the label
  // under E and not the summary.
  const std::size_t e_label = draft->body.find(">7</text>");
  EXPECT_LT(ring, e_node);
  EXPECT_LT(e_node, e_label);
}

// Empty pieces between separators are dropped. A tab at the edge of a piece is trimmed away, as in
// "C\t", but one inside a piece stays part of the name.
TEST(NetworkFigure, SplitPiecesAtCommasSemicolonsAndBlanks) {
  EXPECT_EQ(fig_split_pieces(" A,B;; C\t ,\tD "), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(fig_split_pieces("A\tB"), (std::vector<std::string>{"A\tB"})) << "a tab separates nothing";
  EXPECT_TRUE(fig_split_pieces(" ,; ").empty());
}

// ---- End to end: the synthetic pack's shortest path, solved and drawn as the desktop does.

std::uint64_t frozen_clock() {
  // Two readings give the same value, so time measured with this clock is zero and the figures do
  // not depend on how fast the machine runs.
  return 5'000'000;
}

TEST(NetworkFigureEndToEnd, ShortestPathDrawsItsGraphFirst) {
  // The clock needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // before the figures are drawn.
  const ScopedFigureClock clock(frozen_clock);
  const std::string request =
      R"({"key": "syn_shortest_path", "inputs": {"graph": "A-B 4, A-C 2, C-B 1, B-D 5, C-D 8, D-E 3, C-F 6",
          "start": "A", "goal": "E"}, "target": null})";
  // The solver's return value is not used. figure_entry receives the pack function and the same
  // request text, so the answer reaches the caption without passing through this test.
  core::engine_solve_json(synthetic::synthetic_pack(), request);
  const FigureList figures = test::parsed_figures(figure_entry(synthetic::synthetic_pack, request));
  ASSERT_FALSE(figures.empty());
  for (const FigureRecord& figure : figures) EXPECT_EQ(ob::test::xml_fault(figure.svg), "") << figure.svg;
  // The shortest route is A-C-B-D-E, 2 + 1 + 5 + 3 = 11; going A-B-D-E costs 12 and A-C-D-E costs
  // 13. It fills its nodes because F, reached through C, stays outside it; without F the path
  // would name every node and fill none. The caption shortens the graph input after three edges.
  const FigureRecord& network = figures.front();
  EXPECT_EQ(network.slug, "syn-shortest-path-live-1");
  EXPECT_EQ(network.title, "The network of graph (6 nodes, 7 edges)");
  EXPECT_EQ(
      network.caption,
      "The 7 edges as given (weights written on them), drawn with the nodes on a circle. Filled: nodes named "
      "by "
      "the answer (A, C, B, D, E). Ringed: nodes named in the inputs (A, E). Under each node: its dist. Your "
      "inputs: graph = A-B 4, A-C 2, C-B 1, ..., start = A, goal = E.");
  EXPECT_NE(network.svg.find(">11</text>"), std::string::npos) << "E is 11 from A";
}

}  // namespace
}  // namespace ob::figures
