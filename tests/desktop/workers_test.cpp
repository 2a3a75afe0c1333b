// The window's worker bodies and the channel they report on.

#include "bridge/workers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "embedded/model_document_json.h"
#include "window_fixtures.h"

namespace workers_test {

using namespace window_test;

// With the values cleared, the request written from this form has an empty "inputs" object, so a
// job gets through the worker without an answer or figures.
CapabilityForm empty_pade_form() {
  std::optional<CapabilityForm> form = capability_form("ctrl_pade");
  EXPECT_TRUE(form.has_value());
  for (InputField& field : form->fields) field.value.clear();  // never solvable
  return *form;
}

// Has the signature a ModelEntry needs for its model function. It leaves by the exception, so no
// Pack is ever made and no return statement is needed.
const ob::core::Pack& failing_model() {
  throw std::runtime_error("the model record broke");
}

// The id and the document are the real ones, so the model function is the only part of this entry
// made to fail.
constexpr ModelEntry kFailingEntry{kOwnModelId, failing_model, model_document_json};

// The one message a worker sent, of the kind expected.
template <class Message>
Message only_message(ResultReceiver& receiver) {
  // The first receive takes the message and the second must find the channel empty, so a worker
  // that reports twice fails here.
  std::optional<WorkerMessage> message = receiver.try_receive();
  EXPECT_FALSE(receiver.try_receive());
  // Null both when nothing arrived and when the message is of another kind.
  const Message* sent = message ? std::get_if<Message>(&*message) : nullptr;
  EXPECT_NE(sent, nullptr);
  // A default Message lets the calling test go on to its own checks instead of reading through a
  // null pointer; Message must therefore be default constructible.
  return sent != nullptr ? *sent : Message{};
}

TEST(ComputeWorker, SendsOneResultWithTheJobsIdAndThemeThenAsksForARepaint) {
  auto [sender, receiver] = make_channel<WorkerMessage>();
  auto repaint = std::make_shared<CountingRepaint>();
  // Shared with the lambda, so the test reads the same count however often the callback is copied.
  auto figures_asked = std::make_shared<int>(0);
  auto services = std::make_shared<FigureServices>();
  services->make_figures = [figures_asked](const ModelEntry&, const std::string&, bool, double) {
    ++*figures_asked;
    return std::vector<FigureItem>{};
  };
  // The worker body is called directly on the test's thread, so its message is already in the
  // channel when the call returns and no waiting is needed.
  compute_worker(ComputeJob{sender, empty_pade_form(), &model_table()[0], repaint, 41, true, services});
  std::optional<WorkerMessage> message = receiver.try_receive();
  ASSERT_TRUE(message);
  const auto& computed = std::get<ComputedMessage>(*message);
  EXPECT_EQ(computed.compute_id, 41u);
  EXPECT_TRUE(computed.dark);
  EXPECT_FALSE(computed.result.solved);
  EXPECT_TRUE(computed.figures.empty());
  EXPECT_EQ(*figures_asked, 0) << "no figures are asked for an answer that is not solved";
  EXPECT_EQ(computed.request_text, R"({"key":"ctrl_pade","inputs":{},"target":null})");
  EXPECT_FALSE(receiver.try_receive());
  EXPECT_EQ(repaint->requests, 1);
}

TEST(ComputeWorker, AFaultBecomesTheUnexpectedStopResult) {
  auto [sender, receiver] = make_channel<WorkerMessage>();
  auto repaint = std::make_shared<CountingRepaint>();
  compute_worker(ComputeJob{sender, empty_pade_form(), &kFailingEntry, repaint, 7, false, nullptr});
  std::optional<WorkerMessage> message = receiver.try_receive();
  ASSERT_TRUE(message);
  const auto& computed = std::get<ComputedMessage>(*message);
  EXPECT_EQ(computed.result.outcome, "INTERNAL_ERROR");
  EXPECT_EQ(computed.result.message, kUnexpectedStopMessage);
  EXPECT_FALSE(computed.result.solved);
  EXPECT_EQ(computed.result.elapsed_ms, 0.0);
  // The result of a fault carries no request text, unlike the unsolved answer above, but it keeps
  // the job's id.
  EXPECT_TRUE(computed.request_text.empty());
  EXPECT_EQ(computed.compute_id, 7u);
  EXPECT_EQ(repaint->requests, 1);
}

TEST(ComputeWorker, AClosedWindowDropsTheResultQuietly) {
  // The inner block takes over the receiver and destroys it at its closing brace, so the channel
  // has no receiving end before the worker starts.
  auto [sender, receiver] = make_channel<WorkerMessage>();
  { ResultReceiver gone = std::move(receiver); }
  auto repaint = std::make_shared<CountingRepaint>();
  compute_worker(ComputeJob{sender, empty_pade_form(), &model_table()[0], repaint, 1, false, nullptr});
  // The repaint is requested even though the message had nowhere to go.
  EXPECT_EQ(repaint->requests, 1);
}

TEST(RerenderWorker, RasterisesEveryFigureForTheNewTheme) {
  auto [sender, receiver] = make_channel<WorkerMessage>();
  auto repaint = std::make_shared<CountingRepaint>();
  auto services = std::make_shared<FigureServices>();
  services->rasterize = [](const std::string& svg, bool dark,
                           double scale) -> std::shared_ptr<const RasterImage> {
    if (svg == "broken") return nullptr;
    auto image = std::make_shared<RasterImage>();
    image->width = static_cast<std::uint32_t>(scale);
    image->height = dark ? 1 : 0;
    return image;
  };
  std::vector<FigureItem> figures = {{"a", "A", "", "<svg/>", nullptr},
                                     {"b", "B", "", "broken", nullptr},
                                     {"c", "C", "", "<svg/>", nullptr}};
  rerender_worker(RerenderJob{sender, figures, repaint, 9, true, services});
  std::optional<WorkerMessage> message = receiver.try_receive();
  ASSERT_TRUE(message);
  const auto& redrawn = std::get<FiguresMessage>(*message);
  ASSERT_EQ(redrawn.figures.size(), 3u);
  EXPECT_EQ(redrawn.figures[0].image->width, 2u) << "drawn at twice the nominal size";
  EXPECT_EQ(redrawn.figures[0].image->height, 1u);
  // A null image for one figure does not fail the redraw: the figure keeps its place in the list
  // and the ones after it are still drawn.
  EXPECT_EQ(redrawn.figures[1].image, nullptr);
  EXPECT_EQ(redrawn.figures[2].slug, "c");
  EXPECT_EQ(redrawn.compute_id, 9u);
  EXPECT_TRUE(redrawn.dark);
  EXPECT_EQ(repaint->requests, 1);
}

// A fault inside a worker's work is reported on the channel, never thrown out of the thread.
class WorkerFault : public ::testing::Test {
 protected:
  std::pair<ResultSender, ResultReceiver> channel = make_channel<WorkerMessage>();
  std::shared_ptr<CountingRepaint> repaint = std::make_shared<CountingRepaint>();
};

// An exception, unlike a null image, gives up the whole redraw: the list comes back empty with the
// failed flag set, while the id and theme still tell which redraw it was.
TEST_F(WorkerFault, AFailedRedrawSendsNoFiguresButThatItFailed) {
  auto services = std::make_shared<FigureServices>();
  services->rasterize = [](const std::string&, bool, double) -> std::shared_ptr<const RasterImage> {
    throw std::runtime_error("the rasteriser broke");
  };
  rerender_worker(
      RerenderJob{channel.first, {{"a", "A", "", "<svg/>", nullptr}}, repaint, 5, true, services});
  const FiguresMessage redrawn = only_message<FiguresMessage>(channel.second);
  EXPECT_TRUE(redrawn.failed);
  EXPECT_TRUE(redrawn.figures.empty());
  EXPECT_EQ(redrawn.compute_id, 5u);
  EXPECT_TRUE(redrawn.dark);
  EXPECT_EQ(repaint->requests, 1);
}

TEST_F(WorkerFault, AFailedReadingLeavesTheQuestionNotReadAndQuotesIt) {
  ask_worker(AskJob{channel.first, "peak time: zeta = 0.6", repaint, 3},
             [](std::string_view) -> AskOutcome { throw std::runtime_error("the reader broke"); });
  const AskedMessage asked = only_message<AskedMessage>(channel.second);
  EXPECT_EQ(asked.ask_id, 3u);
  const auto* notice = std::get_if<AskNotice>(&asked.outcome);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->message, kNotReadMessage);
  EXPECT_TRUE(notice->hits.empty());
  EXPECT_EQ(notice->question, "peak time: zeta = 0.6");
  EXPECT_EQ(repaint->requests, 1);
}

TEST(ResultChannel, ManySendersOneReceiverInOrderOfArrival) {
  auto [sender, receiver] = make_channel<int>();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread holds its own copy of the sender. The value encodes thread and position: 2057 is
    // thread 2, message 57.
    threads.emplace_back([sender = sender, t] {
      for (int i = 0; i < 100; ++i) sender.send(t * 1000 + i);
    });
  }
  // All sends must be over before the loop below, which ends at the first empty receive.
  for (std::thread& thread : threads) thread.join();
  // Starts at -1 so that message 0 of each thread passes the strict comparison.
  std::vector<int> last(4, -1);
  int count = 0;
  while (std::optional<int> value = receiver.try_receive()) {
    // Checks order within one sender and rules out duplicates; how the senders interleave is left
    // open. A gap would pass here, and the final count of 400 catches it.
    EXPECT_GT(*value % 1000, last[*value / 1000]);
    last[*value / 1000] = *value % 1000;
    ++count;
  }
  EXPECT_EQ(count, 400);
}

}  // namespace workers_test
