// Every capability's worked example through the JSON solve entry, one benchmark each: typing the
// inputs, the body, the check harness's re-run and the answer's JSON text. Each should take well
// under a millisecond.

#include <benchmark/benchmark.h>

#include <string>

#include "core/solve_json.h"
#include "framework/model_record.h"

namespace {

struct WorkedExample {
  const char* key;
  const char* inputs;
};

const WorkedExample kWorkedExamples[] = {
    // Tuning rules, Ziegler-Nichols from a plant, pole mapping, the first-order hold equivalent,
    // Tustin, evaluation, series connection, poles and zeros.
    {"ctrl_zn_ultimate", R"({"Ku":"10","Pu":"4","controller":"PID"})"},
    {"ctrl_zn_reaction", R"({"K":"2","L":"1","T":"10","controller":"PID"})"},
    {"ctrl_simc_pi", R"({"K":"2","tau":"10","theta":"1"})"},
    {"ctrl_pid_standard_to_parallel", R"({"Kp":"4","Ti":"2","Td":"0.5"})"},
    {"ctrl_zn_from_plant", R"({"num":"1","den":"1, 3, 2, 0","controller":"PID"})"},
    {"ctrl_zoh_first_order", R"({"K":"2","tau":"1","T":"0.5"})"},
    {"ctrl_z_to_s_pole", R"({"z_re":"0.5","z_im":"0","T":"0.1"})"},
    {"ctrl_s_to_z_pole", R"({"s_re":"-2","s_im":"0","T":"0.1"})"},
    {"ctrl_tustin", R"({"num":"1","den":"1, 1","T":"0.1"})"},
    {"ctrl_tustin_prewarp", R"({"num":"1","den":"1, 1","T":"1","w":"1"})"},
    {"ctrl_tf_evaluate", R"({"num":"1","den":"1, 1","s_re":"0","s_im":"1"})"},
    {"ctrl_series_connection", R"({"num1":"1","den1":"1, 1","num2":"2","den2":"1, 3"})"},
    {"ctrl_poles_zeros", R"({"num":"1, 2","den":"1, 4, 3"})"},
    // Connections, the PID loop, DC gains, Pade, the Euler, discrete-PID, step and hold
    // discretizations, PID forms, PI pole placement and Cohen-Coon.
    {"ctrl_parallel_connection", R"({"num1":"1","den1":"1, 1","num2":"2","den2":"1, 3"})"},
    {"ctrl_feedback_connection", R"({"num_g":"10","den_g":"1, 2, 0"})"},
    {"ctrl_pid_closed_loop", R"({"num":"1","den":"1, 1","Kp":"3","Ki":"2"})"},
    {"ctrl_dc_gain", R"({"num":"10","den":"1, 3, 2"})"},
    {"ctrl_discrete_dc_gain", R"({"num":"0.5","den":"1, -0.5"})"},
    {"ctrl_pade", R"({"theta":"2","n":"1"})"},
    {"ctrl_forward_euler", R"({"num":"1","den":"1, 1","T":"0.1"})"},
    {"ctrl_backward_euler", R"({"num":"1","den":"1, 1","T":"0.1"})"},
    {"ctrl_discrete_pid", R"({"Kp":"2","Ki":"1","Kd":"0.5","T":"0.1"})"},
    {"ctrl_discrete_step", R"({"numz":"0.5","denz":"1, -0.5","k":"2"})"},
    {"ctrl_c2d_zoh", R"({"num":"1","den":"1, 1","T":"0.5"})"},
    {"ctrl_c2d_foh", R"({"num":"1","den":"1, 0","T":"1"})"},
    {"ctrl_pid_parallel_to_standard", R"({"Kp":"6","Ki":"3","Kd":"3"})"},
    {"ctrl_pi_pole_placement", R"({"K":"2","tau":"5","zeta":"0.7","wn":"1"})"},
    {"ctrl_cohen_coon", R"({"K":"2","tau":"10","theta":"2","controller":"PID"})"},
};

void solve_worked_example(benchmark::State& state, const WorkedExample& example) {
  const ob::core::Pack& pack = ob::control::model();
  const std::string request =
      std::string(R"({"key":")") + example.key + R"(","inputs":)" + example.inputs + R"(,"target":null})";
  if (ob::core::engine_solve_json(pack, request).find("\"SOLVED\"") == std::string::npos) {
    state.SkipWithError("the worked example is not solved");
    return;
  }
  for (auto _ : state) {
    std::string answer = ob::core::engine_solve_json(pack, request);
    benchmark::DoNotOptimize(answer);
  }
}

const bool kRegistered = [] {
  for (const WorkedExample& example : kWorkedExamples) {
    benchmark::RegisterBenchmark((std::string("BM_SolveWorkedExample/") + example.key).c_str(),
                                 solve_worked_example, example)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
