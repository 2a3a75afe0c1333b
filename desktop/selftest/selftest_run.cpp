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

double ms_between(Clock::time_point start, Clock::time_point end) {
  return std::max(0.0, std::chrono::duration<double, std::milli>(end - start).count());
}

double ms_since(Clock::time_point start) {
  return ms_between(start, Clock::now());
}

void print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// One capability of one model: the unit of work a worker takes.
struct CapabilityJob {
  std::size_t model_index = 0;
  std::string key;
  std::string label;
  bool first_of_model = false;  // the verbose start line goes with it
};

// What a job gave, written only by the worker that took it.
struct JobRecord {
  std::optional<CapabilityVisit> visit;
  double ms = 0.0;
  Clock::time_point end;
};

struct SharedRun {
  SharedRun(const SelftestSetup& run_setup, std::FILE* error_stream) : setup(run_setup), err(error_stream) {}

  const SelftestSetup& setup;
  std::FILE* err;
  std::vector<CapabilityJob> jobs;  // every model's capabilities, in model and index order
  std::vector<JobRecord> records;   // one per job
  std::atomic<std::size_t> next_job{0};
  std::mutex err_mutex;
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
  if (run.setup.verbose) {
    std::lock_guard lock(run.err_mutex);
    print(run.err, label + " stopped: " + report + "\n");
  }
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
  for (const std::string& title : visit->figures_left_out)
    row.figures_left_out.push_back(label + ": " + title);
  if (visit->figures.empty()) return;
  ++row.capabilities_with_figures;
  for (const FigureOutcome& figure : visit->figures) {
    ++row.figures;
    if (!figure.drawn) row.figures_not_drawn.push_back(label + "#" + figure.slug);
  }
}

// Every capability of every model, in model order and, within a model, in index order.
std::vector<CapabilityJob> capability_jobs(const SelftestSetup& setup) {
  std::vector<CapabilityJob> jobs;
  for (std::size_t model_index = 0; model_index < setup.models.size(); ++model_index) {
    const ModelEntry& model = setup.models[model_index];
    const IndexModel* listed = find_index_model(*setup.index, model.id);
    if (listed == nullptr) continue;
    for (const IndexTopic& topic : listed->topics) {
      for (const IndexCapability& cap : topic.caps) {
        jobs.push_back({model_index, cap.key, std::string(model.id) + "/" + cap.key, false});
      }
    }
  }
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    jobs[k].first_of_model = k == 0 || jobs[k - 1].model_index != jobs[k].model_index;
  }
  return jobs;
}

// One worker: takes capabilities from the shared counter until none is left. Each capability's
// solve and figures run on the thread that took it, so its figures find its answer.
void selftest_worker(SharedRun& run) {
  for (;;) {
    const std::size_t k = run.next_job.fetch_add(1);
    if (k >= run.jobs.size()) return;
    const CapabilityJob& job = run.jobs[k];
    const ModelEntry& model = run.setup.models[job.model_index];
    if (run.setup.verbose && job.first_of_model) {
      std::lock_guard lock(run.err_mutex);
      print(run.err, "start " + std::string(model.id) + "\n");
    }
    JobRecord& record = run.records[k];
    const Clock::time_point start = Clock::now();
    record.visit = guarded_visit(run, model, job.key, job.label);
    record.end = Clock::now();
    record.ms = ms_between(start, record.end);
  }
}

// The model's row from its jobs' records, folded in index order as one worker would have
// gathered them; its time runs from the start of the visits to the end of its last one.
SelftestRow model_row(const SharedRun& run, std::size_t model_index, Clock::time_point start) {
  SelftestRow row;
  row.model_index = model_index;
  Clock::time_point last_end = start;
  for (std::size_t k = 0; k < run.jobs.size(); ++k) {
    const CapabilityJob& job = run.jobs[k];
    if (job.model_index != model_index) continue;
    const JobRecord& record = run.records[k];
    ++row.capabilities;
    if (record.ms > row.slowest_ms) {
      row.slowest_ms = record.ms;
      row.slowest_label = job.label;
    }
    count_visit(row, job.label, record.visit);
    last_end = std::max(last_end, record.end);
  }
  row.ms = ms_between(start, last_end);
  return row;
}

// The capabilities are spread over the workers one at a time, so a single model's capabilities
// run side by side; the rows and every list in them come out in model and index order.
std::vector<SelftestRow> compute_rows(const SelftestSetup& setup, std::FILE* err) {
  SharedRun run(setup, err);
  run.jobs = capability_jobs(setup);
  run.records.resize(run.jobs.size());
  const Clock::time_point start = Clock::now();
  if (setup.verbose) {
    // A model without capabilities starts and ends at once.
    for (std::size_t model_index = 0; model_index < setup.models.size(); ++model_index) {
      if (std::ranges::none_of(run.jobs,
                               [&](const CapabilityJob& job) { return job.model_index == model_index; }))
        print(err, "start " + std::string(setup.models[model_index].id) + "\n");
    }
  }
  {
    std::vector<ScopedThread> workers;
    for (unsigned i = 0; i < setup.threads; ++i) {
      std::optional<ScopedThread> worker = ScopedThread::start([&run] { selftest_worker(run); });
      if (!worker) fatal_error("a self-test thread starts");
      workers.push_back(std::move(*worker));
    }
  }  // joined here
  std::vector<SelftestRow> rows;
  for (std::size_t model_index = 0; model_index < setup.models.size(); ++model_index) {
    rows.push_back(model_row(run, model_index, start));
  }
  return rows;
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
