#pragma once
// The self-test run: every capability of every registered model through the compute and figure
// bridges on scoped worker threads that take one capability at a time, then the question and
// formula checks on the calling thread, then the report and its verdict.

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "bridge/compute_result.h"
#include "bridge/model_index.h"
#include "bridge/model_table.h"
#include "selftest/selftest_report.h"

namespace ob::desktop {

struct FigureOutcome {
  std::string slug;
  bool drawn = false;  // the figure has a picture
};

// What visiting one capability gave. A visit that throws is a crash of that capability.
struct CapabilityVisit {
  bool in_data = false;  // the engine pack declares the capability, so it has a form
  ComputeResult result;
  std::vector<FigureOutcome> figures;  // only for a solved result
  // The figures the engine's captions say were left out for time, by their titles.
  std::vector<std::string> figures_left_out;
};

struct SelftestSetup {
  std::string display_name;
  std::span<const ModelEntry> models;
  const std::vector<IndexModel>* index = nullptr;  // the capabilities to visit, per model id
  // Runs on a worker thread, with that thread's engine state.
  std::function<CapabilityVisit(const ModelEntry& model, const std::string& key)> visit;
  std::function<AskCounts()> check_questions;
  std::function<MathCounts()> check_formulas;
  unsigned threads = 1;
  bool verbose = false;  // failure reports and start lines on the error stream
};

// Prints the report on `out` (verbose lines on `err`) and returns the exit code: 0 for PASS,
// 1 for FAIL.
int run_selftest_with(const SelftestSetup& setup, std::FILE* out, std::FILE* err);

}  // namespace ob::desktop
