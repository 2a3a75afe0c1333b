/*
 * Checks the index built from a pack, the fingerprint of a pack and the cache that shares finished
 * indexes. The index tests feed small packs through build_reading_index and follow words, weights
 * and input signatures to their places, then hold the built-in pack to the same rules. The cache
 * tests pass plain numbers as fingerprints and a callback that builds an index when no stored one
 * is used. Cached indexes are compared as pointers, so equal means the same instance, not merely
 * the same content.
 */
#include "search/reading_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/model_record.h"
#include "search/index_building.h"
#include "search/pack_fingerprint.h"
#include "search/reading_index_cache.h"
#include "search_fixture.h"

namespace ob::search {
namespace {

using testing::procedure;
using Words = std::vector<std::string>;

// Sorting keeps the comparisons independent of the order in which the set yields its words.
Words sorted_words(const WordSet& set) {
  Words words(set.begin(), set.end());
  std::sort(words.begin(), words.end());
  return words;
}

// An empty type stands for a plain number: in a signature such an input reads {"number",
// "number"}, type first and kind second.
core::InputSpec input(std::string symbol, std::string type, bool required) {
  core::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.type = std::move(type);
  spec.kind = "number";
  spec.required = required;
  return spec;
}

TEST(ReadingIndex, BuildsGroupsWeightsAndNameWords) {
  core::Pack pack;
  pack.procedures.push_back(procedure("ctrl_gain_gain", "Gain gain margin"));
  pack.procedures.back().method = "margin from the gain crossover";
  pack.procedures.back().inputs = {input("K", "", true)};
  pack.procedures.push_back(procedure("ctrl_other", "Phase"));
  pack.procedures.back().inputs = {input("k", "matrix", false)};
  const ReadingIndex index = build_reading_index(pack);
  ASSERT_EQ(index.entries.size(), 2U);
  const CapabilityEntry& entry = index.entries[0];
  ASSERT_EQ(entry.term_groups.size(), 7U);
  EXPECT_EQ(entry.topic, "other");
  // The key "ctrl_gain_gain" gives each of its words once, however often it repeats them.
  EXPECT_EQ(sorted_words(entry.term_groups[1].words), (Words{"ctrl", "gain"}));
  EXPECT_TRUE(entry.term_groups[2].words.empty());
  EXPECT_EQ(entry.sentences, Words{"margin from the gain crossover"});
  EXPECT_EQ(index.vocabulary, (Words{"crossover", "ctrl", "gain", "margin", "other", "phase"}));
  // "gain" sits in three groups of one capability but counts once: ln(2 / 1 + 1).
  EXPECT_EQ(index.word_weight("gain"), static_cast<float>(std::log(3.0)));
  // Both capabilities hold "ctrl" in their keys, so ln(2 / 2 + 1) = ln 2: a word found everywhere
  // weighs least, but not zero.
  EXPECT_EQ(index.word_weight("ctrl"), static_cast<float>(std::log(2.0)));
  EXPECT_EQ(index.word_weight("nothing"), 0.0F);
  EXPECT_EQ(index.name_words[0].words, (Words{"gain", "margin"}));
  // The name says "gain" twice but it is weighed once: ln 3 for "gain" and ln 3 for "margin", each
  // found in one capability of two.
  EXPECT_EQ(index.name_words[0].name_weight, 2.0F * static_cast<float>(std::log(3.0)));
  // "K" and "k" fall together, as symbols are stored in lower case.
  EXPECT_EQ(index.input_symbols, (std::unordered_set<std::string>{"k"}));
  // ctrl_other has one input and does not require it, so its signature of required inputs is empty
  // and is still filed. The second signature lists every input and carries the closing mark that
  // tells the two kinds apart.
  const InputSignature none_required;
  const InputSignature all_other = {{"matrix", "number"}, {"*", "all"}};
  EXPECT_EQ(index.signatures.at(none_required), Words{"ctrl_other"});
  EXPECT_EQ(index.signatures.at(all_other), Words{"ctrl_other"});
}

// A keyword written only with the capability's input symbols is a name typed whole, not words of
// the capability: a question giving values to those inputs must not weigh them as a keyword's.
TEST(ReadingIndex, KeywordOfInputSymbolsOnlyIsANameNotWords) {
  core::Pack pack;
  pack.procedures.push_back(procedure("ctrl_rule", "Settling rule"));
  pack.procedures.back().inputs = {input("zeta", "", true), input("wn", "", true)};
  pack.procedures.back().keywords = {"4/(zeta wn)", "zeta rule"};
  const ReadingIndex index = build_reading_index(pack);
  ASSERT_EQ(index.entries.size(), 1U);
  const CapabilityEntry& entry = index.entries[0];
  // "wn" occurs only in the first keyword, so its absence shows that keyword was left out; "zeta"
  // is here because "zeta rule" holds it beside a word that is no input symbol.
  EXPECT_EQ(sorted_words(entry.term_groups[2].words), (Words{"rule", "zeta"}));
  EXPECT_EQ(entry.other_names, (Words{"4/(zeta wn)", "zeta rule"}));
  EXPECT_EQ(worded_keywords(pack.procedures[0]), Words{"zeta rule"});
}

// With true only the required inputs are read, so x0 drops out; with false it lands between matrix
// and vector, because the pairs are sorted. The mark for all inputs is not added by this function
// but when the index is built.
TEST(ReadingIndex, InputSignaturesSortAndMarkAllInputs) {
  const std::vector<core::InputSpec> inputs = {input("A", "matrix", true), input("x0", "", false),
                                               input("B", "vector", true)};
  EXPECT_EQ(input_signature(inputs, true), (InputSignature{{"matrix", "number"}, {"vector", "number"}}));
  EXPECT_EQ(input_signature(inputs, false),
            (InputSignature{{"matrix", "number"}, {"number", "number"}, {"vector", "number"}}));
  const ReadingIndex empty = build_reading_index(core::Pack{});
  EXPECT_TRUE(empty.entries.empty() && empty.vocabulary.empty() && empty.form_templates.empty() &&
              empty.name_words.empty() && empty.input_symbols.empty() && empty.signatures.empty());
}

TEST(ReadingIndex, BuiltInPackHasOneProcedureEntryEach) {
  const ReadingIndex index = build_reading_index(control::model());
  // Tied to the size of the built-in pack: adding or removing a procedure means changing this
  // number.
  ASSERT_EQ(index.entries.size(), 97U);
  for (const CapabilityEntry& entry : index.entries) {
    EXPECT_EQ(entry.kind, "procedure");
    ASSERT_EQ(entry.term_groups.size(), 7U);
    // The weight-3.0 group holds the keywords, which a few capabilities have.
    const core::ProcedureSpec* procedure = core::find_procedure(control::model().procedures, entry.key);
    ASSERT_NE(procedure, nullptr);
    EXPECT_EQ(entry.term_groups[2].words.empty(), procedure->keywords.empty()) << entry.key;
    EXPECT_EQ(entry.other_names.size(), procedure->keywords.size()) << entry.key;
  }
  EXPECT_EQ(index.word_weight("ctrl"), static_cast<float>(std::log(2.0)));  // in every key
  const auto ackermann = std::find_if(index.entries.begin(), index.entries.end(),
                                      [](const CapabilityEntry& e) { return e.key == "ctrl_ackermann"; });
  ASSERT_NE(ackermann, index.entries.end());
  EXPECT_EQ(ackermann->topic, "state space / pole placement");
  const InputSignature required = {{"matrix", "number"}, {"vector", "number"}, {"vector", "number"}};
  InputSignature all = required;
  // The mark goes in after sorting and stays last, although "*" would sort before "matrix".
  // Sorting again here would give a key the index does not hold.
  all.emplace_back("*", "all");
  for (const InputSignature& signature : {required, all}) {
    // at() throws if the signature was never filed, which fails the test. Several capabilities may
    // share a signature, so the key is searched for in the list.
    const Words& keys = index.signatures.at(signature);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ctrl_ackermann"), keys.end());
  }
}

TEST(PackFingerprint, SipHashMatchesPublishedVectors) {
  // SipHash-2-4 reference vectors, key 00..0f, messages 00, 01, ... of lengths 0, 1, 7, 8, 15.
  const std::uint64_t k0 = 0x0706050403020100ULL;
  // The key's bytes are read as two little-endian words, so bytes 08 to 0f become
  // 0x0f0e0d0c0b0a0908.
  const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  std::string message;
  for (int i = 0; i < 16; ++i) message += static_cast<char>(i);
  // SipHash reads eight bytes at a time, so these lengths cover no input, a partial block, one
  // byte short of a block, exactly one block, and a block with seven bytes left over.
  EXPECT_EQ(siphash(message.substr(0, 0), k0, k1, 2, 4), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(siphash(message.substr(0, 1), k0, k1, 2, 4), 0x74f839c593dc67fdULL);
  EXPECT_EQ(siphash(message.substr(0, 7), k0, k1, 2, 4), 0xab0200f58b01d137ULL);
  EXPECT_EQ(siphash(message.substr(0, 8), k0, k1, 2, 4), 0x93f5f5799a932462ULL);
  EXPECT_EQ(siphash(message.substr(0, 15), k0, k1, 2, 4), 0xa129ca6149be45e5ULL);
}

TEST(PackFingerprint, ReadsIdentityTextsAndCountsOnly) {
  core::Pack pack;
  pack.model = "m";
  pack.procedures = {procedure("ab", "c")};
  const std::uint64_t base = pack_fingerprint(pack);
  core::Pack described = pack;
  described.procedures[0].method = "another description";
  described.procedures[0].keywords = {"word"};
  described.procedures[0].questions = {"a question"};
  EXPECT_EQ(pack_fingerprint(described), base);
  core::Pack split = pack;
  // Key and name joined read "abc" in both packs, so the fingerprint has to mark where one text
  // ends and the next begins.
  split.procedures = {procedure("a", "bc")};
  EXPECT_NE(pack_fingerprint(split), base);
  core::Pack templated = pack;
  templated.procedures[0].templates = {"t"};
  EXPECT_NE(pack_fingerprint(templated), base);
  core::Pack with_input = pack;
  with_input.procedures[0].inputs = {input("x", "", true)};
  EXPECT_NE(pack_fingerprint(with_input), base);
}

ReadingIndex one_entry_index() {
  ReadingIndex index;
  index.entries.resize(1);
  return index;
}

TEST(ReadingIndexCache, SharesOneInstanceAndDropsTheOldest) {
  ReadingIndexCache cache;
  int builds = 0;
  const auto build = [&] {
    ++builds;
    return one_entry_index();
  };
  // Held to the end of the test: while this index lives, a rebuilt one cannot take its address, so
  // unequal pointers below do prove a rebuild.
  const SharedReadingIndex first = cache.get(&cache, 0, build);
  EXPECT_EQ(cache.get(&cache, 0, build), first);
  EXPECT_EQ(builds, 1);
  for (std::uint64_t fingerprint = 1; fingerprint <= ReadingIndexCache::kCapacity; ++fingerprint)
    cache.get(&cache, fingerprint, build);
  EXPECT_EQ(cache.size(), ReadingIndexCache::kCapacity);
  EXPECT_NE(cache.get(&cache, 0, build), first);  // dropped, so built again
  EXPECT_EQ(first->entries.size(), 1U);           // the dropped index lives on with its holder

  EXPECT_EQ(reading_index(testing::fixture_pack()), reading_index(testing::fixture_pack()));
}

TEST(ReadingIndexCache, BrokenLockBuildsEveryTimeAndStoresNothing) {
  ReadingIndexCache cache;
  const auto build = [] { return one_entry_index(); };
  cache.get(&cache, 1, build);
  // The exception has to pass through the guard's scope: the guard being destroyed during
  // unwinding is what marks the mutex broken.
  EXPECT_THROW(
      {
        base::BreakableMutex::Guard guard(cache.mutex());
        throw std::runtime_error("holder failed");
      },
      std::runtime_error);
  EXPECT_TRUE(cache.mutex().broken());
  const SharedReadingIndex a = cache.get(&cache, 1, build);
  const SharedReadingIndex b = cache.get(&cache, 2, build);
  // Fingerprint 1 was stored before the lock broke, yet two calls for it give different instances,
  // so the stored one is no longer handed out. It is not removed either, which leaves the size at
  // 1.
  EXPECT_NE(a, cache.get(&cache, 1, build));
  EXPECT_EQ(cache.size(), 1U);
  EXPECT_EQ(b->entries.size(), 1U);
}

}  // namespace
}  // namespace ob::search
