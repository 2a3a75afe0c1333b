#include "app/question_flow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/navigation.h"
#include "text/unicode_text.h"

namespace ob::desktop {
namespace {

const PrefillInput* prefill_for(const std::vector<PrefillInput>& inputs, std::string_view symbol) {
  for (const PrefillInput& input : inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

bool has_physical_unit(const InputField& field) {
  return !field.kind_unit.empty() && field.kind_unit != "1";
}

bool is_target(const CapabilityForm& form, const InputField& field) {
  return form.target && *form.target == field.symbol;
}

void choose_target(CapabilityForm& form, const AskPrefill& prefill) {
  if (!form.chooses_target || !prefill.target) return;
  const auto named = [&prefill](const InputField& field) { return field.symbol == *prefill.target; };
  if (std::any_of(form.fields.begin(), form.fields.end(), named)) form.target = prefill.target;
}

// The drop-down's own entry for a choice the reader gives in its own case ("pid" for "PID"), as
// the engine matches it; a value that is no entry stays as read.
std::string listed_choice(const InputField& field, const std::string& value) {
  const std::string wanted = text::to_lower_full(text::trim_white_space(value));
  for (const std::string& choice : field.choices) {
    if (text::to_lower_full(choice) == wanted) return choice;
  }
  return value;
}

// Inputs the question does not mention are emptied: a worked example's value would pass for
// one the user gave.
void apply_inputs(CapabilityForm& form, const std::vector<PrefillInput>& inputs) {
  for (InputField& field : form.fields) {
    if (is_target(form, field)) continue;
    const PrefillInput* given = prefill_for(inputs, field.symbol);
    if (given == nullptr) {
      field.value.clear();
      continue;
    }
    field.value = field.type == "choice" ? listed_choice(field, given->value) : given->value;
    if (has_physical_unit(field)) field.unit = given->unit;
  }
}

// The first required input without a value; none when the form is complete.
std::optional<std::string> first_missing(const CapabilityForm& form) {
  for (const InputField& field : form.fields) {
    if (field.required && !is_target(form, field) && text::trim_white_space(field.value).empty()) {
      return field.symbol;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<PrefillInput> inputs_taken(const CapabilityForm& form, const std::vector<PrefillInput>& inputs) {
  std::vector<PrefillInput> taken;
  for (const InputField& field : form.fields) {
    if (is_target(form, field)) continue;
    if (const PrefillInput* given = prefill_for(inputs, field.symbol)) taken.push_back(*given);
  }
  return taken;
}

void submit_question(App& app) {
  const std::string_view question = text::trim_white_space(app.ask_text);
  if (question.empty()) return;
  ++app.ask_id;
  AskJob job{app.result_sender, std::string(question), app.repaint, app.ask_id};
  auto owned = std::make_shared<AskJob>(std::move(job));
  if (app.start_worker([owned] { ask_worker(std::move(*owned)); })) {
    app.asking = true;
    return;
  }
  // No thread to spare: the reader's own bounds keep this short enough for the window's thread.
  app.asking = false;
  apply_ask_outcome(app, ask(question));
}

void take_asked(App& app, AskedMessage message) {
  if (message.ask_id != app.ask_id) return;
  app.asking = false;
  apply_ask_outcome(app, std::move(message.outcome));
}

void apply_ask_outcome(App& app, AskOutcome outcome) {
  if (auto* notice = std::get_if<AskNotice>(&outcome)) {
    app.ask_prefill.reset();
    app.ask_message = std::move(*notice);
    // The notice stands above the page, which may be scrolled far below it: the page goes back
    // to its top, as a newly opened one does, so that the reply is in view.
    app.page_changed = true;
    return;
  }
  app.ask_message.reset();
  app.ask_prefill = std::get<AskPrefill>(std::move(outcome));
  const SearchHit& hit = app.ask_prefill->hit;
  open_with_prefill(app, std::string(hit.model_id), std::string(hit.key));
}

void open_with_prefill(App& app, std::string_view model_id, std::string_view key) {
  if (!app.ask_prefill) {
    open_capability(app, model_id, key, /*compute_at_once=*/true);
    return;
  }
  const AskPrefill& prefill = *app.ask_prefill;
  const bool same = prefill.hit.model_id == model_id && prefill.hit.key == key;
  open_capability(app, model_id, key, /*compute_at_once=*/false);
  CapabilityPage* page = app.capability_page();
  if (page == nullptr || page->key != key) return;
  app.asked_capability = {std::string(model_id), std::string(key)};
  choose_target(page->form, prefill);
  const std::vector<PrefillInput>& inputs = reading_inputs(prefill, model_id, key);
  if (inputs_taken(page->form, inputs).empty() && !same) {
    start_compute(app);
    return;
  }
  apply_inputs(page->form, inputs);
  const std::optional<std::string> missing = first_missing(page->form);
  if (same && prefill.answered) {
    start_compute(app);
  } else if (same) {
    app.focus_input = prefill.needs.empty() ? missing : std::optional<std::string>(prefill.needs.front());
  } else if (!missing) {
    start_compute(app);
  } else {
    app.focus_input = missing;
  }
}

}  // namespace ob::desktop
