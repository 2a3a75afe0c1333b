#pragma once
// The bodies of the window's worker threads. A compute thread computes one capability form and
// reports the result; a re-render thread rasterises a page's figures again for another theme.
// An ask thread reads one question. Each sends exactly one message on the window's channel and then asks for
// a repaint. They own everything they read, so the page that started them may change or close meanwhile.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bridge/ask_flow.h"
#include "bridge/capability_form.h"
#include "bridge/compute_result.h"
#include "bridge/model_table.h"
#include "bridge/result_channel.h"
#include "platform/repaint_signal.h"
#include "raster/figure_item.h"

namespace ob::desktop {

inline constexpr const char* kUnexpectedStopMessage =
    "This computation stopped unexpectedly. Try other inputs.";

struct ComputedMessage {
  ComputeResult result;
  std::string request_text;
  std::vector<FigureItem> figures;  // empty unless the answer was solved
  std::uint64_t compute_id = 0;
  bool dark = false;  // the theme the figures were rasterised in
};

struct FiguresMessage {
  std::vector<FigureItem> figures;  // empty when the re-render failed
  std::uint64_t compute_id = 0;
  bool dark = false;
  bool failed = false;  // a fault stopped the re-render: the page keeps the figures it has
};

// The outcome of one question; `ask_id` tells a superseded question's from the newest's.
struct AskedMessage {
  AskOutcome outcome;
  std::uint64_t ask_id = 0;
};

using WorkerMessage = std::variant<ComputedMessage, FiguresMessage, AskedMessage>;
using ResultSender = Sender<WorkerMessage>;
using ResultReceiver = Receiver<WorkerMessage>;

// How solved answers get their figures: the engine's figure entry for a request (the answer is
// still in the thread's answer cache), and the rasteriser of one SVG text. A window without
// them shows answers without figures.
struct FigureServices {
  std::function<std::vector<FigureItem>(const ModelEntry& entry, const std::string& request_text, bool dark,
                                        float scale)>
      make_figures;
  std::function<std::shared_ptr<const RasterImage>(const std::string& svg, bool dark, float scale)> rasterize;
};

inline constexpr float kWindowFigureScale = 2.0f;

struct ComputeJob {
  ResultSender sender;
  CapabilityForm form;  // as it stood when Compute was pressed
  const ModelEntry* entry = nullptr;
  std::shared_ptr<RepaintSignal> repaint;
  std::uint64_t compute_id = 0;
  bool dark = false;                              // the theme figures are rasterised for
  std::shared_ptr<const FigureServices> figures;  // null: no figures
};

struct RerenderJob {
  ResultSender sender;
  std::vector<FigureItem> figures;  // texts copied, images shared
  std::shared_ptr<RepaintSignal> repaint;
  std::uint64_t compute_id = 0;
  bool dark = false;  // the new theme
  std::shared_ptr<const FigureServices> services;
};

struct AskJob {
  ResultSender sender;
  std::string question;
  std::shared_ptr<RepaintSignal> repaint;
  std::uint64_t ask_id = 0;
};

// A fault that escapes the computation (as opposed to an answer with an error outcome) becomes an
// "INTERNAL_ERROR" result with the unexpected-stop message, an empty request and no figures.
void compute_worker(ComputeJob job);

// A fault that escapes the rasteriser sends no figures, only that the re-render failed.
void rerender_worker(RerenderJob job);

using QuestionReader = std::function<AskOutcome(std::string_view question)>;

// Reads the question with `read`. A fault that escapes the reader leaves the question not read,
// with the not-read message, no capabilities and the question quoted.
void ask_worker(AskJob job, const QuestionReader& read);

// The same through the ask flow of the built-in model.
void ask_worker(AskJob job);

}  // namespace ob::desktop
