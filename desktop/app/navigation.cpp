/*
 * Replaces the page on show and runs its computations on worker threads. start_compute packs the
 * page's form into a job, which launch starts at once if the page has no running one and a thread
 * place is free; otherwise it waits in the page. Every started compute thread has to be reported
 * through compute_thread_finished, which frees its place and lets the waiting job start. The app's
 * compute_id rises with each new capability page and each computation.
 */
#include "app/navigation.h"

#include <memory>
#include <utility>

#include "bridge/model_index.h"

namespace ob::desktop {
namespace {

// Stands in for a title when the model's document has no entry for the key: "step_response"
// becomes "step response".
std::string title_from_key(std::string_view key) {
  std::string title(key);
  for (char& c : title) {
    if (c == '_') c = ' ';
  }
  return title;
}

// The first topic of the model's index record that lists the key; empty when none does.
std::string topic_of(std::string_view model_id, std::string_view key) {
  const IndexModel* model = find_index_model(model_index(), model_id);
  if (model == nullptr) return {};
  for (const IndexTopic& topic : model->topics) {
    for (const IndexCapability& cap : topic.caps) {
      if (cap.key == key) return topic.name;
    }
  }
  return {};
}

// Null for an id outside the table, on which open_capability leaves the current page as it is.
const ModelEntry* registered_model(std::string_view model_id) {
  for (const ModelEntry& entry : model_table()) {
    if (entry.id == model_id) return &entry;
  }
  return nullptr;
}

ComputeResult thread_start_failed() {
  ComputeResult result;
  result.outcome = "INTERNAL_ERROR";
  result.message = kThreadStartFailedMessage;
  return result;
}

// The count and running_id change only after the thread has started, so a failed start takes up no
// place; the page then stops being busy and shows the error instead of its earlier answer and
// figures.
void launch(App& app, CapabilityPage& page, ComputeJob job) {
  const std::uint64_t id = job.compute_id;
  // Shared, so that the lambda can be copied without copying the job. The job is moved out when
  // the lambda runs, so it may run only once.
  auto owned = std::make_shared<ComputeJob>(std::move(job));
  if (!app.start_worker([owned] { compute_worker(std::move(*owned)); })) {
    page.busy = false;
    page.result = thread_start_failed();
    page.request_text.reset();
    page.figures.clear();
    return;
  }
  ++app.compute_threads;
  page.running_id = id;
}

// Called on every report, even one from a page since replaced, because the open page may be
// waiting only for a free place.
void start_waiting(App& app) {
  CapabilityPage* page = app.capability_page();
  if (page == nullptr || page->running_id || !page->waiting_job ||
      app.compute_threads >= kMaxComputeThreads) {
    return;
  }
  ComputeJob job = std::move(*page->waiting_job);
  page->waiting_job.reset();
  launch(app, *page, std::move(job));
}

// A page replaces the one on show, and the About window over it.
void show_page(App& app, Page page) {
  app.page = std::move(page);
  app.about_open = false;
}

}  // namespace

// Both lookups that can fail come before the first change to the app, so a refused call leaves no
// trace.
void open_capability(App& app, std::string_view model_id, std::string_view key, bool compute_at_once) {
  const ModelEntry* entry = registered_model(model_id);
  if (entry == nullptr) return;
  std::optional<CapabilityForm> form = capability_form(key);
  if (!form) return;
  CapabilityPage page;
  page.key = std::string(key);
  const ModelDocument* document = document_of(model_id);
  page.capability_data = document != nullptr ? document->find_cap(key) : nullptr;
  page.title = page.capability_data != nullptr ? page.capability_data->name : title_from_key(key);
  page.topic = topic_of(model_id, key);
  page.form = std::move(*form);
  page.model_entry = entry;
  page.figures_dark = app.dark;
  show_page(app, std::move(page));
  // A new page gets a new id, so no result of an earlier page can be taken for one of its own.
  ++app.compute_id;
  app.reveal_capability = {std::string(model_id), std::string(key)};
  app.asked_capability.reset();
  // Set before start_compute, which reads it: answer_to_reveal stays false for a computation
  // started while its page opens.
  app.page_changed = true;
  if (compute_at_once) start_compute(app);
}

void open_overview(App& app, std::string model_id) {
  show_page(app, OverviewPage{std::move(model_id)});
  app.page_changed = true;
}

void open_home(App& app) {
  show_page(app, HomePage{});
}

void start_compute(App& app) {
  CapabilityPage* page = app.capability_page();
  if (page == nullptr) return;
  ++app.compute_id;
  page->busy = true;
  page->answer_to_reveal = !app.page_changed;
  ComputeJob job{app.result_sender, page->form, page->model_entry,  app.repaint,
                 app.compute_id,    app.dark,   app.figure_services};
  // Pressed three times in quick succession, Compute might give ids 5, 6 and 7: 5 runs, 6 waits, 7
  // takes the place of 6 and starts once 5 reports.
  if (page->running_id || app.compute_threads >= kMaxComputeThreads) {
    page->waiting_job = std::move(job);  // replaces an older waiting one, which never runs
    return;
  }
  launch(app, *page, std::move(job));
}

void rerender_figures(App& app) {
  CapabilityPage* page = app.capability_page();
  if (page != nullptr) page->figures_not_redrawn = false;  // back in their theme, or tried again
  if (page == nullptr || page->busy || page->figures.empty() || page->figures_dark == app.dark ||
      !app.figure_services || !app.figure_services->rasterize) {
    return;
  }
  std::vector<FigureItem> figures;
  for (const PageFigure& figure : page->figures) figures.push_back(figure.item);
  // Carries the current compute_id without raising it, since the figures still belong to the
  // answer on show. The thread is not counted in compute_threads, so it takes no computation's
  // place.
  auto job = std::make_shared<RerenderJob>(RerenderJob{app.result_sender, std::move(figures), app.repaint,
                                                       app.compute_id, app.dark, app.figure_services});
  app.start_worker([job] { rerender_worker(std::move(*job)); });
}

void compute_thread_finished(App& app, std::uint64_t compute_id) {
  if (app.compute_threads > 0) --app.compute_threads;
  CapabilityPage* page = app.capability_page();
  // A late report from an earlier page's thread has another id and must not clear the mark of this
  // page's own run.
  if (page != nullptr && page->running_id == compute_id) page->running_id.reset();
  start_waiting(app);
}

}  // namespace ob::desktop
