/*
 * Runs the slow work of the window on threads of its own. Each body takes its job by value, does
 * the work, sends one message tagged with the job's id and then requests a repaint; the message
 * goes first, so that the repaint finds it waiting.
 */
#include "bridge/workers.h"

#include <utility>

#include "bridge/compute_bridge.h"

namespace ob::desktop {
namespace {

ComputeResult unexpected_stop() {
  ComputeResult result;
  result.outcome = "INTERNAL_ERROR";
  result.message = kUnexpectedStopMessage;
  return result;
}

}  // namespace

void compute_worker(ComputeJob job) {
  ComputedMessage message;
  message.compute_id = job.compute_id;
  message.dark = job.dark;
  try {
    auto [result, request_text] = compute_request(*job.entry, job.form);
    // Figures are made on this same thread and before request_text is moved into the message,
    // since they need both the thread's cached answer and that text.
    if (result.solved && job.figures && job.figures->make_figures) {
      message.figures = job.figures->make_figures(*job.entry, request_text, job.dark, kWindowFigureScale);
    }
    message.result = std::move(result);
    message.request_text = std::move(request_text);
  } catch (...) {
    // The fault may come after some fields were filled, so all three are reset; the id and theme
    // were set before the try and still hold.
    message.result = unexpected_stop();
    message.request_text.clear();
    message.figures.clear();
  }
  job.sender.send(std::move(message));  // a closed channel drops it: the window is gone
  job.repaint->request();
}

void rerender_worker(RerenderJob job) {
  for (FigureItem& figure : job.figures) {
    figure.image = job.services->rasterize(figure.svg, job.dark, kWindowFigureScale);
  }
  job.sender.send(FiguresMessage{std::move(job.figures), job.compute_id, job.dark});
  job.repaint->request();
}

void ask_worker(AskJob job) {
  AskedMessage message;
  message.ask_id = job.ask_id;
  try {
    message.outcome = ask(job.question);
  } catch (...) {
    message.outcome = AskNotice{kNotReadMessage, {}, {}};
  }
  job.sender.send(std::move(message));
  job.repaint->request();
}

}  // namespace ob::desktop
