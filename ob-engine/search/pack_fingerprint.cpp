/*
 * Writes a pack's identity fields into one byte string and hashes it to 64 bits. pack_fingerprint
 * builds the string with add_text and add_count, then siphash feeds it in 8-byte blocks to a
 * SipState made for that call. No state outlives a call, so equal fields in equal order give equal
 * values.
 */
#include "search/pack_fingerprint.h"

#include <bit>
#include <string>

namespace ob::search {
namespace {

struct SipState {
  std::uint64_t v0 = 0x736f6d6570736575ULL;
  std::uint64_t v1 = 0x646f72616e646f6dULL;
  std::uint64_t v2 = 0x6c7967656e657261ULL;
  std::uint64_t v3 = 0x7465646279746573ULL;

  void round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void rounds(int count) {
    for (int i = 0; i < count; ++i) round();
  }

  void absorb(std::uint64_t m, int compression) {
    v3 ^= m;
    rounds(compression);
    v0 ^= m;
  }
};

// Takes at most 8 bytes, since a shift by 64 is undefined; "ab" gives 0x6261 and an empty view 0.
std::uint64_t little_endian_word(std::string_view bytes) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    m |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return m;
}

// UTF-8 never contains 0xFF, so the end mark keeps "ab", "c" apart from "a", "bc".
void add_text(std::string& bytes, std::string_view text) {
  bytes += text;
  bytes += '\xFF';
}

void add_count(std::string& bytes, std::uint64_t count) {
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
}

}  // namespace

std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1, int compression,
                      int finalisation) {
  SipState state;
  state.v0 ^= k0;
  state.v1 ^= k1;
  state.v2 ^= k0;
  state.v3 ^= k1;
  const std::size_t whole = bytes.size() - bytes.size() % 8;
  for (std::size_t i = 0; i < whole; i += 8)
    state.absorb(little_endian_word(bytes.substr(i, 8)), compression);
  // The tail has at most 7 bytes, leaving the top byte for the length modulo 256. For 11 bytes,
  // three fill the low 24 bits and 11 goes on top; for 8, the tail is empty but the block is still
  // absorbed.
  state.absorb(little_endian_word(bytes.substr(whole)) | (std::uint64_t{bytes.size() & 0xFF} << 56),
               compression);
  state.v2 ^= 0xFF;
  state.rounds(finalisation);
  return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t pack_fingerprint(const core::Pack& pack) {
  std::string bytes;
  add_text(bytes, pack.model);
  add_text(bytes, pack.version);
  add_count(bytes, pack.forms.size());
  for (const core::RelationSpec& relation : pack.relations) add_text(bytes, relation.key);
  for (const core::ProcedureSpec& procedure : pack.procedures) {
    add_text(bytes, procedure.key);
    add_text(bytes, procedure.name);
    add_count(bytes, procedure.templates.size());
    add_count(bytes, procedure.inputs.size());
  }
  return siphash(bytes, 0, 0, 1, 3);
}

}  // namespace ob::search
