/*
 * Empties the workers' channel at the start of a frame and hands each message to the handler for
 * its kind. Each handler compares the message's id with the app's current one, so work for a
 * superseded computation or question does not reach the page. Figures arrive as images and become
 * textures here, before the page takes them.
 */
#include "app/result_intake.h"

#include <utility>
#include <variant>

#include "app/navigation.h"
#include "app/question_flow.h"

namespace ob::desktop {
namespace {

void take_computed(App& app, ComputedMessage message) {
  // Comes before the checks below, so that a superseded computation's thread is reported as
  // finished too.
  compute_thread_finished(app, message.compute_id);
  CapabilityPage* page = app.capability_page();
  if (page == nullptr || message.compute_id != app.compute_id) return;
  page->busy = false;
  page->result = std::move(message.result);
  page->request_text = std::move(message.request_text);
  page->figures = upload_figures(app.make_texture, std::move(message.figures));
  page->figures_dark = message.dark;
  page->figures_not_redrawn = false;
  // The theme changed while this was computed: its figures follow the theme on show.
  rerender_figures(app);
}

void take_figures(App& app, FiguresMessage message) {
  CapabilityPage* page = app.capability_page();
  if (page == nullptr || message.compute_id != app.compute_id || message.dark != app.dark) return;
  if (message.failed) {
    // The page keeps the figures it already has.
    page->figures_not_redrawn = true;
    return;
  }
  page->figures = upload_figures(app.make_texture, std::move(message.figures));
  page->figures_dark = message.dark;
}

}  // namespace

std::vector<PageFigure> upload_figures(const TextureMaker& make_texture, std::vector<FigureItem> figures) {
  std::vector<PageFigure> page;
  page.reserve(figures.size());
  for (FigureItem& figure : figures) {
    std::unique_ptr<FigureTexture> texture;
    // Must precede the move of `figure` below. Without a picture or a texture maker the entry is
    // still added, with a null texture.
    if (figure.image && make_texture) texture = make_texture(*figure.image);
    page.push_back(PageFigure{std::move(texture), std::move(figure)});
  }
  return page;
}

void take_results(App& app) {
  while (std::optional<WorkerMessage> message = app.result_receiver.try_receive()) {
    if (auto* computed = std::get_if<ComputedMessage>(&*message)) {
      take_computed(app, std::move(*computed));
    } else if (auto* figures = std::get_if<FiguresMessage>(&*message)) {
      take_figures(app, std::move(*figures));
    } else {
      take_asked(app, std::get<AskedMessage>(std::move(*message)));
    }
  }
}

}  // namespace ob::desktop
