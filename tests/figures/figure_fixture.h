// A pack of synthetic capabilities whose procedure charges a programmed amount of work, and a
// frozen clock, so that the figures' sample counts and captions do not depend on machine speed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/native_dispatch.h"
#include "core/pack.h"
#include "figures/document/svg_document.h"

namespace ob::figures::test {

// What the synthetic procedure of a capability answers, given its typed inputs.
using FixtureBody =
    std::function<core::ProcedureOutcome(std::string_view key, const core::ProcedureArgs& args)>;

struct FixtureState {
  FixtureBody body;
  // Runtime steps one call charges, from its typed inputs; past the work limit the call stops.
  std::function<std::uint64_t(const core::ProcedureArgs& args)> charge;
  std::uint64_t calls = 0;
};

FixtureState& fixture();  // reset by FixtureTest
const core::Pack& fixture_pack();

// A double input of the call (number inputs), or the integer widened.
double number_arg(const core::ProcedureArgs& args, const std::string& name);
json::Value number_json(double x);
core::ProcedureOutcome done(std::vector<std::pair<std::string, json::Value>> items);

// The engine's solve of the request, then the figure entry on the same thread.
std::string solve_then_figures(std::string_view request);
FigureList parsed_figures(std::string_view figures_json);
// The first figure whose title holds `part`, or null.
const FigureRecord* titled(const FigureList& figures, std::string_view part);
// The solve, then the figure entry with the call count set back to 0: the calls are the figures' own.
FigureList figures_after_solve(std::string_view request);

const std::string& text_arg(const core::ProcedureArgs& args, const std::string& name);

// A character that XML 1.0 forbids even as a reference.
bool has_xml_forbidden_char(std::string_view svg);
// The texts of the elements whose markup ends with this opening, in document order: the category
// labels of a bar chart follow 'y="298" text-anchor="middle">'.
std::vector<std::string> svg_texts_after(std::string_view svg, std::string_view opening);
// The classes of the bars (rects of class obp-b...), in document order.
std::vector<std::string> bar_classes(std::string_view svg);

}  // namespace ob::figures::test
