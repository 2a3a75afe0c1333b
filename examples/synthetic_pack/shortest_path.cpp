// The shortest path between two nodes of an undirected edge list (an edge without a weight is
// one long), with every node's distance from the start, by Dijkstra's method.

#include <algorithm>
#include <cmath>
#include <limits>

#include "procedures.h"

namespace ob::synthetic {
namespace {

constexpr std::size_t kMostEdges = 400;
constexpr double kUnreached = std::numeric_limits<double>::infinity();

// Looks the name up by linear search and appends it when it is new, so equal names share one index
// and an index once handed out stays valid.
std::size_t node_index(std::vector<std::string>& nodes, const std::string& name) {
  const auto found = std::find(nodes.begin(), nodes.end(), name);
  if (found != nodes.end()) return static_cast<std::size_t>(found - nodes.begin());
  nodes.push_back(name);
  return nodes.size() - 1;
}

struct Graph {
  std::vector<std::string> nodes;            // in order of first appearance
  std::vector<std::vector<double>> lengths;  // the shortest edge between two nodes; infinity for none
};

Graph graph_of(const rt::EdgeList& edges) {
  Graph g;
  // Ends are kept as indices in a first pass, because the matrix can be sized only once every node
  // is known.
  std::vector<std::pair<std::size_t, std::size_t>> ends;
  for (const rt::Edge& edge : edges) {
    const std::size_t from = node_index(g.nodes, edge.from);  // before the to-node: nodes in order written
    ends.emplace_back(from, node_index(g.nodes, edge.to));
  }
  g.lengths.assign(g.nodes.size(), std::vector<double>(g.nodes.size(), kUnreached));
  for (std::size_t e = 0; e < edges.size(); ++e) {
    const auto [a, b] = ends[e];
    const double length = edges[e].weight.value_or(1.0);
    // Both directions are written together, which keeps the matrix symmetric. Of parallel edges
    // the shortest wins: a-b of 5 followed by a-b of 2 leaves 2 in both cells.
    g.lengths[a][b] = g.lengths[b][a] = std::min(g.lengths[a][b], length);
  }
  return g;
}

}  // namespace

core::ProcedureOutcome shortest_path(const core::ProcedureArgs& args) {
  const auto found = args.find("graph");
  const auto* edges = found != args.end() ? std::get_if<rt::EdgeList>(&found->second) : nullptr;
  if (edges == nullptr || edges->empty()) return refused("graph must hold at least one edge");
  if (edges->size() > kMostEdges) return refused("graph must hold at most 400 edges");
  for (const rt::Edge& edge : *edges) {
    // A settled node is never revisited below, which is right only while no length is negative.
    if (edge.weight && !(*edge.weight >= 0 && std::isfinite(*edge.weight))) {
      return refused("graph must have finite lengths of at least 0");
    }
  }
  const Graph g = graph_of(*edges);
  // Gives g.nodes.size() for an unknown name and, unlike node_index, adds nothing to the graph.
  const auto position = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(g.nodes.begin(), g.nodes.end(), name) - g.nodes.begin());
  };
  const std::size_t start = position(text_arg(args, "start"));
  const std::size_t goal = position(text_arg(args, "goal"));
  if (start == g.nodes.size()) return refused("start must be a node of graph");
  if (goal == g.nodes.size()) return refused("goal must be a node of graph");
  const std::size_t n = g.nodes.size();
  std::vector<double> dist(n, kUnreached);
  // The value n means "no predecessor"; the start keeps it, and that ends the walk back from the
  // goal.
  std::vector<std::size_t> previous(n, n);
  std::vector<bool> settled(n, false);
  dist[start] = 0;
  for (std::size_t round = 0; round < n; ++round) {
    // Paid before the scans of the round, so a run costs at most n * n steps.
    if (!charge(n)) return core::ProcedureDeclined{};
    std::size_t u = n;
    for (std::size_t v = 0; v < n; ++v) {
      // Picks the nearest reached node not yet settled; on a tie the strict comparison keeps the
      // one written first.
      if (!settled[v] && dist[v] < kUnreached && (u == n || dist[v] < dist[u])) u = v;
    }
    // Nothing reached is left to settle, so the remaining nodes keep their infinite distance.
    if (u == n) break;
    settled[u] = true;
    for (std::size_t v = 0; v < n; ++v) {
      // A missing edge makes the sum infinite, which is never less than dist[v], so it needs no
      // test of its own. With a-b 1, b-c 2 and a-c 5 from a, c first gets 5, then 1 + 2 = 3 by way
      // of b.
      if (!settled[v] && dist[u] + g.lengths[u][v] < dist[v]) {
        dist[v] = dist[u] + g.lengths[u][v];
        previous[v] = u;
      }
    }
  }
  if (dist[goal] == kUnreached) return refused("goal cannot be reached from start");
  std::vector<std::string> path;
  // Collected from the goal backwards, hence the reversal; when start and goal are the same node
  // the path is that node alone.
  for (std::size_t v = goal; v != n; v = previous[v]) path.push_back(g.nodes[v]);
  std::reverse(path.begin(), path.end());
  json::Array path_json;
  for (const std::string& node : path) path_json.push_back(json::Value::string(node));
  json::Array dist_json;
  // Listed in the order of g.nodes, with null for a node whose distance is infinite.
  for (double d : dist) dist_json.push_back(number_value(d));
  return answered({{"distance", number_value(dist[goal])},
                   {"path", json::Value::array(std::move(path_json))},
                   {"dist", json::Value::array(std::move(dist_json))}});
}

}  // namespace ob::synthetic
