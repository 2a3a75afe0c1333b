#pragma once
// The question reader's result objects: a refusal, and a reading record with its request for
// the engine, its alternatives, and either what is missing or the solved answer.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"
#include "json/json_value.h"

namespace ob::ask {

inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";

// {outcome, capability: null, inputs: {}, target: null, message}.
json::Value ask_failure(std::string_view outcome, std::string message);

// The reading as a record; a complete reading is solved through the engine here.
json::Value answer_record(const core::Pack& pack, const Reading& reading, std::string_view reading_kind,
                          json::Array alternatives);

// {capability, name} per key, in order; with the values the question gives that capability
// ({..., inputs}) where its best reading places every value the question states: a user who
// chooses another reading finds the question's values there, whatever that capability calls them.
json::Array alternative_entries(const core::Pack& pack, std::span<const std::string> keys,
                                std::span<const Reading> readings = {});

// The texts joined with the separator.
std::string joined(std::span<const std::string> texts, std::string_view separator);

// Turns a reading record into the AMBIGUOUS result with this message; the answer is dropped.
void make_ambiguous(json::Value& record, std::string message);

}  // namespace ob::ask
