#include "selftest/selftest_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>

#include "platform/process_exit.h"
#include "platform/threads.h"

namespace ob::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::max(0.0, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

void print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

struct SharedRun {
  SharedRun(const SelftestSetup& run_setup, std::FILE* error_stream) : setup(run_setup), err(error_stream) {}

  const SelftestSetup& setup;
  std::FILE* err;
  std::atomic<std::size_t> next_model{0};  // the next model a worker takes
  std::mutex rows_mutex;
  std::vector<SelftestRow> rows;
};

// The visit guarded against any failure, which then belongs to this capability alone.
std::optional<CapabilityVisit> guarded_visit(SharedRun& run, const ModelEntry& model, const std::string& key,
                                             const std::string& label) {
  std::string report;
  try {
    return run.setup.visit(model, key);
  } catch (const std::exception& failure) {
    report = failure.what();
  } catch (...) {
    report = "unknown failure";
  }
  if (run.setup.verbose) print(run.err, label + " stopped: " + report + "\n");
  return std::nullopt;
}

void count_visit(SelftestRow& row, const std::string& label, const std::optional<CapabilityVisit>& visit) {
  if (!visit) {
    row.crashed.push_back(label);
    return;
  }
  if (!visit->in_data) {
    row.not_answered.push_back(label + ": not in the model's data");
    return;
  }
  const ComputeResult& result = visit->result;
  if (!result.solved) {
    row.not_answered.push_back(label + ": " + result.outcome + " " + result.message);
  } else {
    ++row.solved;
    if (result.explanation) ++row.explained;
  }
  if (visit->figures.empty()) return;
  ++row.capabilities_with_figures;
  for (const FigureOutcome& figure : visit->figures) {
    ++row.figures;
    if (!figure.drawn) row.figures_not_drawn.push_back(label + "#" + figure.slug);
  }
}

SelftestRow run_model(SharedRun& run, std::size_t model_index) {
  const ModelEntry& model = run.setup.models[model_index];
  SelftestRow row;
  row.model_index = model_index;
  const Clock::time_point model_start = Clock::now();
  if (const IndexModel* listed = find_index_model(*run.setup.index, model.id)) {
    for (const IndexTopic& topic : listed->topics) {
      for (const IndexCapability& cap : topic.caps) {
        ++row.capabilities;
        const std::string label = std::string(model.id) + "/" + cap.key;
        const Clock::time_point start = Clock::now();
        std::optional<CapabilityVisit> visit = guarded_visit(run, model, cap.key, label);
        const double ms = ms_since(start);
        if (ms > row.slowest_ms) {
          row.slowest_ms = ms;
          row.slowest_label = label;
        }
        count_visit(row, label, visit);
      }
    }
  }
  row.ms = ms_since(model_start);
  return row;
}

// One worker: takes models from the shared counter until none is left.
void selftest_worker(SharedRun& run) {
  for (;;) {
    const std::size_t model_index = run.next_model.fetch_add(1);
    if (model_index >= run.setup.models.size()) return;
    if (run.setup.verbose) print(run.err, "start " + std::string(run.setup.models[model_index].id) + "\n");
    SelftestRow row = run_model(run, model_index);
    std::lock_guard lock(run.rows_mutex);
    run.rows.push_back(std::move(row));
  }
}

std::vector<SelftestRow> compute_rows(const SelftestSetup& setup, std::FILE* err) {
  SharedRun run(setup, err);
  {
    std::vector<ScopedThread> workers;
    for (unsigned i = 0; i < setup.threads; ++i) {
      std::optional<ScopedThread> worker = ScopedThread::start([&run] { selftest_worker(run); });
      if (!worker) fatal_error("a self-test thread starts");
      workers.push_back(std::move(*worker));
    }
  }  // joined here
  std::lock_guard lock(run.rows_mutex);
  std::ranges::stable_sort(run.rows, {}, &SelftestRow::model_index);
  return std::move(run.rows);
}

}  // namespace

int run_selftest_with(const SelftestSetup& setup, std::FILE* out, std::FILE* err) {
  const Clock::time_point start = Clock::now();
  print(out, header_line(setup.display_name, setup.models.size()));
  std::fflush(out);

  const std::vector<SelftestRow> rows = compute_rows(setup, err);
  std::vector<std::string> model_ids;
  for (const ModelEntry& model : setup.models) model_ids.emplace_back(model.id);
  const SelftestTotals totals = add_up(rows);
  print(out, table_lines(rows, model_ids));
  print(out, failure_lines(totals));

  print(out, ask_line(setup.check_questions()));
  const MathCounts math = setup.check_formulas();
  print(out, math_lines(math));

  const bool pass = selftest_passes(totals, math);
  const double total_seconds = ms_since(start) / 1000.0;
  print(out, summary_line(setup.models.size(), totals, total_seconds, setup.threads, pass));
  std::fflush(out);
  return pass ? 0 : 1;
}

}  // namespace ob::desktop
