#include "bridge/ask_flow.h"

#include <algorithm>

#include "ask/ask_entry.h"
#include "bridge/model_table.h"
#include "core/request_guard.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "search/search_entry.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

// The reader writes its numbers as doubles: a whole number typed "3" comes back "3.0", and is
// shown as typed. Other digits stay the reader's own.
std::string whole_number_text(std::string_view number) {
  const std::size_t point = number.find('.');
  if (point == std::string_view::npos || point == 0 || !text::is_ascii_digit(number[point - 1]))
    return std::string(number);
  const std::string_view fraction = number.substr(point + 1);
  const bool zeros = !fraction.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
  return std::string(zeros ? number.substr(0, point) : number);
}

// A question longer than the engine's requests may be (a huge --ask or paste) is handed to the
// reader cut at that size, on a character's start: the reader then refuses it for its length in
// its own words, instead of the gate's words about requests.
std::string_view within_request_size(std::string_view question) {
  if (question.size() <= core::kMaxRequestBytes) return question;
  std::size_t end = core::kMaxRequestBytes;
  while (end > 0 && (static_cast<unsigned char>(question[end]) & 0xC0) == 0x80) --end;
  return question.substr(0, end);
}

constexpr std::size_t kScoreSearchLimit = 20;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Where the leading number of `t` ends (sign, digits and points, then an exponent only when a
// digit follows it), and whether that number holds a digit at all.
std::pair<std::size_t, bool> leading_number(std::string_view t) {
  const std::size_t start = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  std::size_t i = start;
  while (i < t.size() && (text::is_ascii_digit(t[i]) || t[i] == '.')) ++i;
  const bool has_digit = std::any_of(t.begin() + start, t.begin() + i, text::is_ascii_digit);
  if (i > start && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && text::is_ascii_digit(t[j])) {
      while (j < t.size() && text::is_ascii_digit(t[j])) ++j;
      i = j;
    }
  }
  return {i, i > start && has_digit};
}

std::pair<std::string, std::string> split_value_unit(std::string_view text) {
  const std::string_view t = text::trim_white_space(text);
  const auto [end, counts] = leading_number(t);
  if (counts && end < t.size() && is_blank(t[end])) {
    const std::string_view unit = text::trim_white_space(t.substr(end));
    if (!unit.empty()) return {std::string(t.substr(0, end)), std::string(unit)};
  }
  return {std::string(t), std::string()};
}

bool is_flat(const json::Array& items) {
  return std::none_of(items.begin(), items.end(),
                      [](const json::Value& item) { return item.is_array() || item.is_object(); });
}

// An entry of a list as typed: a number by its digits without a whole number's ".0".
std::string item_text(const json::Value& item) {
  if (item.is_string()) return item.as_string();
  return item.is_number() ? whole_number_text(item.number_text()) : json::write(item);
}

std::string joined_items(const json::Array& items, std::string_view separator = ", ") {
  std::string out;
  for (const json::Value& item : items) {
    if (!out.empty()) out += separator;
    out += item_text(item);
  }
  return out;
}

// A matrix as the pages' examples write one ("0 1; -2 -3"): its entries as typed, blanks between
// them and "; " between rows; rows that are no flat lists as compact JSON.
std::string matrix_text(const json::Array& rows) {
  if (!std::all_of(rows.begin(), rows.end(),
                   [](const json::Value& row) { return row.is_array() && is_flat(row.items()); }))
    return json::write(json::Value::array(rows));
  std::string out;
  for (const json::Value& row : rows) {
    if (!out.empty()) out += "; ";
    out += joined_items(row.items(), " ");
  }
  return out;
}

// A list or matrix the reader hands back as written text (a documented question's "[10]" or
// "0, 1; 0, 0") in the notation of a list the reader gives as numbers; other text as it is.
std::string list_in_page_notation(const std::string& text) {
  const std::string_view t = text::trim_white_space(text);
  std::string json_text;
  if (t.starts_with('[')) {
    json_text = t;
  } else if (t.find(';') != std::string_view::npos) {
    json_text = "[[";
    for (const char c : t) json_text += c == ';' ? std::string("], [") : std::string(1, c);
    json_text += "]]";
  } else {
    return text;
  }
  const std::optional<json::Value> list = json::read(json_text);
  if (!list || !list->is_array() || list->items().empty()) return text;
  return is_flat(list->items()) ? joined_items(list->items()) : matrix_text(list->items());
}

const json::Value* member_of_kind(const json::Value* owner, std::string_view name, json::Type kind) {
  if (owner == nullptr || !owner->is_object()) return nullptr;
  const json::Value* found = owner->find(name);
  return found != nullptr && found->type() == kind ? found : nullptr;
}

std::string string_of(const json::Value& owner, std::string_view name) {
  const json::Value* found = member_of_kind(&owner, name, json::Type::String);
  return found != nullptr ? found->as_string() : std::string();
}

bool same_capability(const SearchHit& a, const SearchHit& b) {
  return a.model_id == b.model_id && a.key == b.key;
}

// The reader's alternatives that name a capability, as hits in the reader's order.
std::vector<SearchHit> alternative_hits(const json::Value& result) {
  std::vector<SearchHit> hits;
  const json::Value* alternatives = member_of_kind(&result, "alternatives", json::Type::Array);
  if (alternatives == nullptr) return hits;
  for (const json::Value& alternative : alternatives->items()) {
    const json::Value* key = member_of_kind(&alternative, "capability", json::Type::String);
    if (key == nullptr) continue;
    hits.push_back(make_hit(kOwnModelId, key->as_string(), string_of(alternative, "name"), "", 0.0f));
  }
  return hits;
}

// The reader's input object as the editor's inputs, in its order; none without one.
std::vector<PrefillInput> prefill_inputs(const json::Value* inputs) {
  std::vector<PrefillInput> out;
  if (inputs == nullptr) return out;
  for (const json::Member& member : inputs->members())
    out.push_back(prefill_input(member.first, member.second));
  return out;
}

// The values the reader read for each kept alternative, the first entry of a key holding.
std::map<std::string, std::vector<PrefillInput>, std::less<>> alternative_inputs(
    const json::Value& result, const std::vector<SearchHit>& kept) {
  std::map<std::string, std::vector<PrefillInput>, std::less<>> out;
  const json::Value* alternatives = member_of_kind(&result, "alternatives", json::Type::Array);
  if (alternatives == nullptr) return out;
  for (const json::Value& alternative : alternatives->items()) {
    const json::Value* key = member_of_kind(&alternative, "capability", json::Type::String);
    const json::Value* inputs = member_of_kind(&alternative, "inputs", json::Type::Object);
    if (key == nullptr || inputs == nullptr) continue;
    const bool offered = std::any_of(kept.begin(), kept.end(), [&](const SearchHit& hit) {
      return hit.model_id == kOwnModelId && hit.key == key->as_string();
    });
    if (offered) out.try_emplace(key->as_string(), prefill_inputs(inputs));
  }
  return out;
}

float reading_score(std::string_view question, std::string_view key, const AskServices& services) {
  const std::vector<SearchHit> ranked =
      hits_from_results(services.engine_search(question, kScoreSearchLimit), kScoreSearchLimit);
  for (const SearchHit& hit : ranked) {
    if (hit.key == key) return hit.score;
  }
  return 0.0f;
}

AskPrefill reading(std::string_view question, const json::Value& result, const std::string& key,
                   const AskServices& services) {
  AskPrefill prefill;
  prefill.hit =
      make_hit(kOwnModelId, key, string_of(result, "name"), "", reading_score(question, key, services));
  const json::Value* request = member_of_kind(&result, "request", json::Type::Object);
  const json::Value* inputs = member_of_kind(request, "inputs", json::Type::Object);
  if (inputs == nullptr) inputs = member_of_kind(&result, "inputs", json::Type::Object);
  prefill.inputs = prefill_inputs(inputs);
  if (const json::Value* target = member_of_kind(request, "target", json::Type::String)) {
    prefill.target = target->as_string();
  }
  for (SearchHit& hit : alternative_hits(result)) {
    const auto repeats = [&hit](const SearchHit& other) { return same_capability(hit, other); };
    if (same_capability(hit, prefill.hit) ||
        std::any_of(prefill.alternatives.begin(), prefill.alternatives.end(), repeats)) {
      continue;
    }
    prefill.alternatives.push_back(std::move(hit));
  }
  if (prefill.alternatives.size() > kMaxAskHits) prefill.alternatives.resize(kMaxAskHits);
  prefill.alternative_inputs = alternative_inputs(result, prefill.alternatives);
  prefill.outcome = string_of(result, "outcome");
  const json::Value* answer = result.find("answer");
  prefill.answered = prefill.outcome != "AMBIGUOUS" && answer != nullptr && !answer->is_null();
  prefill.message = string_of(result, "message");
  if (const json::Value* needs = member_of_kind(&result, "needs", json::Type::Array)) {
    for (const json::Value& need : needs->items()) {
      if (need.is_string()) prefill.needs.push_back(need.as_string());
    }
  }
  return prefill;
}

AskNotice not_read(std::string_view question, const json::Value& result, const AskServices& services) {
  AskNotice notice;
  notice.hits = alternative_hits(result);
  if (notice.hits.empty()) notice.hits = services.search(question, kMaxAskHits);
  if (notice.hits.size() > kMaxAskHits) notice.hits.resize(kMaxAskHits);
  const std::string message = string_of(result, "message");
  // An ambiguous question, or one the reader refuses as given (too long, say), is best answered by
  // the reader's own reason; for the others, the notice says what to try.
  const std::string outcome = string_of(result, "outcome");
  const bool own_reason = outcome == "AMBIGUOUS" || outcome == "INVALID_INPUT";
  notice.message = own_reason && !message.empty() ? message : kNotReadMessage;
  return notice;
}

}  // namespace

PrefillInput prefill_input(std::string symbol, const json::Value& value) {
  PrefillInput input{std::move(symbol), {}, {}};
  switch (value.type()) {
    case json::Type::Null: break;
    case json::Type::Bool: input.value = value.as_bool() ? "true" : "false"; break;
    case json::Type::Number: input.value = whole_number_text(value.number_text()); break;
    case json::Type::String:
      std::tie(input.value, input.unit) = split_value_unit(value.as_string());
      if (input.unit.empty()) input.value = list_in_page_notation(input.value);
      break;
    case json::Type::Array:
      input.value = is_flat(value.items()) ? joined_items(value.items()) : matrix_text(value.items());
      break;
    case json::Type::Object: input.value = json::write(value); break;
  }
  return input;
}

AskOutcome ask(std::string_view question, const AskServices& services) {
  const std::string_view trimmed = text::trim_white_space(question);
  if (trimmed.empty()) return AskNotice{kEmptyQuestionMessage, {}, {}};
  const json::Value result = services.read(trimmed);
  const json::Value* key = member_of_kind(&result, "capability", json::Type::String);
  AskOutcome outcome = key != nullptr ? AskOutcome(reading(trimmed, result, key->as_string(), services))
                                      : AskOutcome(not_read(trimmed, result, services));
  std::visit([trimmed](auto& read) { read.question = std::string(trimmed); }, outcome);
  return outcome;
}

const std::vector<PrefillInput>& reading_inputs(const AskPrefill& prefill, std::string_view model_id,
                                                std::string_view key) {
  if ((prefill.hit.model_id == model_id && prefill.hit.key == key) || model_id != kOwnModelId)
    return prefill.inputs;
  const auto read = prefill.alternative_inputs.find(key);
  return read != prefill.alternative_inputs.end() ? read->second : prefill.inputs;
}

AskOutcome ask(std::string_view question) {
  static const AskServices program{
      [](std::string_view q) {
        control::model_force();
        return ask::ask_question(control::model(), within_request_size(q));
      },
      [](std::string_view q, std::size_t limit) {
        control::model_force();
        return search::search_capabilities(control::model(), q, limit);
      },
      [](std::string_view q, std::size_t limit) { return search(q, limit); },
  };
  return ask(question, program);
}

}  // namespace ob::desktop
