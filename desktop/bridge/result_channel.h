#pragma once
// An unbounded channel with many senders and one receiver: workers send their one message each
// without ever blocking, and the window takes the waiting messages without ever waiting.

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace ob::desktop {

template <class Message>
class ChannelState {
 public:
  bool push(Message message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!receiver_open_) return false;
    queue_.push_back(std::move(message));
    return true;
  }
  std::optional<Message> pop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Message message = std::move(queue_.front());
    queue_.pop_front();
    return message;
  }
  void close_receiver() {
    std::lock_guard<std::mutex> lock(mutex_);
    receiver_open_ = false;
    queue_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<Message> queue_;
  bool receiver_open_ = true;
};

// Copies are clones of the sending end.
template <class Message>
class Sender {
 public:
  explicit Sender(std::shared_ptr<ChannelState<Message>> state) : state_(std::move(state)) {}
  // False when the receiver is gone; the message is then dropped.
  bool send(Message message) const { return state_->push(std::move(message)); }

 private:
  std::shared_ptr<ChannelState<Message>> state_;
};

template <class Message>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<ChannelState<Message>> state) : state_(std::move(state)) {}
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) noexcept = default;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() {
    if (state_) state_->close_receiver();
  }
  // The oldest waiting message, without waiting; nothing when none waits.
  std::optional<Message> try_receive() { return state_->pop(); }

 private:
  std::shared_ptr<ChannelState<Message>> state_;
};

template <class Message>
std::pair<Sender<Message>, Receiver<Message>> make_channel() {
  auto state = std::make_shared<ChannelState<Message>>();
  return {Sender<Message>(state), Receiver<Message>(state)};
}

}  // namespace ob::desktop
