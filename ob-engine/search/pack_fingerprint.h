#pragma once
// What tells two packs' reading indexes apart: a SipHash-1-3 over the pack's identity texts
// and counts, not over its descriptions, so that a cache hit stays cheap.

#include <cstdint>
#include <string_view>

#include "core/pack.h"

namespace ob::search {

// SipHash with `compression` rounds per 8-byte block and `finalisation` rounds at the end,
// 64-bit result, under the 128-bit key (k0, k1). The fingerprint uses SipHash-1-3, zero key.
std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1, int compression,
                      int finalisation);

// Over the model and version texts, the number of documented forms, each relation's key and
// each procedure's key, name, template count and input count. Texts end in the byte 0xFF;
// counts are 8 bytes little-endian.
std::uint64_t pack_fingerprint(const core::Pack& pack);

}  // namespace ob::search
