/*
 * Folds a frame's draw data into one 64-bit number that depends on the order of what is added. The
 * upload count and display size go in first, then each draw list's buffers and commands.
 */
#include "platform/frame_digest.h"

#include <cstring>

namespace ob::desktop {
namespace {

// Eight bytes at a time, multiply and rotate: a frame's buffers are a few megabytes at most.
class Digest {
 public:
  // The tail is mixed in even when it is empty, so the length counts: 20 bytes give two full
  // words, then the last 4 bytes, zero-padded and xored with 20.
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + at, size - at);
    mix(tail ^ size);
  }
  std::uint64_t value() const { return value_; }

 private:
  void mix(std::uint64_t word) {
    value_ = (value_ ^ word) * 0x9E3779B97F4A7C15ull;
    // The product carries differences only towards higher bits; the rotation brings the high bits
    // down for the next multiplication to spread.
    value_ = (value_ << 31) | (value_ >> 33);
  }
  std::uint64_t value_ = 0xCBF29CE484222325ull;
};

std::uint64_t texture_uploads = 0;  // the window's thread alone makes textures

}  // namespace

void note_texture_upload() {
  ++texture_uploads;
}

std::uint64_t frame_digest(const ImDrawData& data) {
  Digest digest;
  digest.add(&texture_uploads, sizeof(texture_uploads));
  digest.add(&data.DisplaySize, sizeof(data.DisplaySize));
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    digest.add(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.size_in_bytes()));
    digest.add(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.size_in_bytes()));
    // Added field by field, so padding inside the struct cannot make equal frames differ.
    for (const ImDrawCmd& command : list.CmdBuffer) {
      digest.add(&command.ClipRect, sizeof(command.ClipRect));
      digest.add(&command.TextureId, sizeof(command.TextureId));
      digest.add(&command.ElemCount, sizeof(command.ElemCount));
    }
  }
  return digest.value();
}

}  // namespace ob::desktop
