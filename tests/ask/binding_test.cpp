// One question read as a request for one capability: values placed on inputs, and the doubts.

#include "ask/binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "ask/object_nouns.h"
#include "forms/input_json.h"
#include "framework/model_record.h"
#include "json/writer.h"
#include "search/index_building.h"

namespace ob::ask {
namespace {

Reading read_as(const core::Pack& pack, const search::ReadingIndex& index, const std::string& key,
                const std::string& question) {
  return bind_question(index, pack, *core::find_procedure(pack.procedures, key),
                       words::tokenize_text(question));
}

Reading read_as(const std::string& key, const std::string& question) {
  static const search::SharedReadingIndex index = search::reading_index(control::model());
  return read_as(control::model(), *index, key, question);
}

std::string inputs(const Reading& r) {
  std::string out;
  for (const auto& [name, value] : r.inputs)
    out += (out.empty() ? "" : " ") + name + "=" + json::write(forms::input_value_to_json(value));
  return out;
}

std::string doubts(const Reading& r) {
  std::string out;
  for (const std::string& d : r.doubts) out += (out.empty() ? "" : " | ") + d;
  return out;
}

// The case's inputs and the start of its doubts, as the reading has them.
void expect_reading(const Reading& r, const std::string& question, const std::string& expected_inputs,
                    const std::string& expected_doubts) {
  EXPECT_EQ(inputs(r), expected_inputs) << question << ": " << doubts(r);
  EXPECT_EQ(doubts(r).substr(0, expected_doubts.size()), expected_doubts) << question << ": " << doubts(r);
}

// A required input that only names its symbol, kind and meaning.
core::InputSpec described_input(std::string symbol, std::string kind, std::string meaning) {
  core::InputSpec input;
  input.symbol = std::move(symbol);
  input.kind = std::move(kind);
  input.meaning = std::move(meaning);
  return input;
}

// A pack with one input of a kind with a dimension, which the built-in pack does not have.
const core::Pack& delay_pack() {
  static const core::Pack pack = [] {
    core::Pack p;
    core::KindSpec time{"time", "s", {}, false};
    time.dim[2] = core::DimExponent{1, 1};
    p.kinds.emplace("time", time);
    core::ProcedureSpec delay;
    delay.key = "ctrl_delay";
    delay.name = "Dead time of a plant";
    delay.primary = "phase";
    delay.inputs.push_back(described_input("T", "time", "dead time"));
    delay.inputs.push_back(described_input("w", "", "frequency in rad/s"));
    delay.inputs.push_back(described_input("tw", "time", "time after the step"));
    delay.inputs.back().required = false;
    delay.outputs.push_back(
        core::OutputSpec{.symbol = "phase", .kind = "", .meaning = "phase lag", .expr = {}});
    p.procedures.push_back(delay);
    return p;
  }();
  return pack;
}

TEST(Binding, NamedValuesFollowTheInputsKind) {
  const search::ReadingIndex index = search::build_reading_index(delay_pack());
  const struct {
    std::string question;
    std::string inputs;
    std::string doubts;
  } cases[] = {
      {"phase lag for T = 2 s and w = 3", "T=\"2 s\" w=3.0", ""},
      {"phase lag for T = 2 and w = 3", "w=3.0", "T needs a unit of its kind"},
      {"phase lag for T = 2 s and w = 3 s", "T=\"2 s\"", "w takes rad/s, not the s written after it"},
      // "%" is read only where the page offers it; this frequency's page does not.
      {"phase lag for T = 20 ms, w = 50 %", "T=\"20 ms\"", "w takes rad/s, not the % written after it"},
      // The solve entry reads no blank inside a quantity's number: not cut down to "1 s".
      {"phase lag for T = 1 000 s and w = 3", "w=3.0", "'1 000 s' is not read as a value of T"},
      {"phase lag for T = 1e309 s and w = 3", "T=\"1e309 s\" w=3.0", ""},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(delay_pack(), index, "ctrl_delay", c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
  }
}

// A multiple of an input of a kind with a dimension is computed in the kind's unit from the
// other input's quantity, whatever unit of the kind that is written in; of an input of another
// kind it is no value.
TEST(Binding, MultiplesOfAQuantityKeepItsKind) {
  const search::ReadingIndex index = search::build_reading_index(delay_pack());
  const struct {
    std::string question;
    std::string inputs;
    std::string doubts;
  } cases[] = {
      {"phase lag for T = 2 s, w = 3 and tw = 3 T", "T=\"2 s\" w=3.0 tw=\"6.0 s\"", ""},
      {"phase lag for T = 2 ms, w = 3 and tw = T/4", "T=\"2 ms\" w=3.0 tw=\"0.0005 s\"", ""},
      {"phase lag for tw = 1.5T, T = 4 s and w = 3", "T=\"4 s\" w=3.0 tw=\"6.0 s\"", ""},
      {"phase lag for T = 2 s, w = 3 and tw = 3 w", "T=\"2 s\" w=3.0", "'3 w' is not read as a value of tw"},
      {"phase lag for T = 2, w = 3 and tw = 3 T", "w=3.0", "T needs a unit of its kind | '3 T' is not read"},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(delay_pack(), index, "ctrl_delay", c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
  }
}

TEST(Binding, ValuesGoToTheirInputsInDeclaredOrder) {
  const Reading r = read_as("ctrl_peak_time", "what is the peak time when wn = 2, zeta = 0.5");
  EXPECT_EQ(inputs(r), "zeta=0.5 wn=2.0");
  EXPECT_TRUE(r.complete()) << doubts(r);
  EXPECT_EQ(r.target, "Tp");
  EXPECT_FLOAT_EQ(r.fit, 3.5F);  // the primary output, two words shared with its meaning

  const Reading twice = read_as("ctrl_percent_overshoot", "percent overshoot for zeta = 0.5 and zeta = 0.6");
  EXPECT_EQ(inputs(twice), "zeta=0.6");
  EXPECT_EQ(doubts(twice), "zeta is given twice");

  const Reading other = read_as("ctrl_percent_overshoot", "percent overshoot for zeta = 0.5 and wn = 4");
  EXPECT_EQ(other.unread, 1U);  // wn is another capability's input

  const Reading none = read_as("ctrl_peak_time", "peak time");
  EXPECT_TRUE(none.inputs.empty());
  EXPECT_EQ(none.needs, (std::vector<std::string>{"zeta", "wn"}));
}

// A number is read whole, as the solve entry reads the same text, or it is left out and named:
// never the digits before a blank, a comma, a "/" or a letter.
TEST(Binding, NumbersAreReadWholeOrNamedInADoubt) {
  const struct {
    std::string question;
    std::string inputs;
    std::string doubts;
  } cases[] = {
      {"peak time for zeta = 1/2 and wn = 4", "zeta=0.5 wn=4.0", ""},
      {"peak time: zeta = 3 / 5, wn = 4", "zeta=0.6 wn=4.0", ""},
      {"peak time: zeta = 0.6, wn = 1 000", "zeta=0.6 wn=1000.0", ""},
      {"peak time: zeta = 0.6, wn = 1 000.5", "zeta=0.6 wn=1000.5", ""},
      {"peak time: zeta = 0.6, wn = 1 000 000.25", "zeta=0.6 wn=1000000.25", ""},
      {"peak time: zeta = 0.6, wn = 1,000", "zeta=0.6", "'1,000' is not read as a value of wn"},
      {"peak time: zeta = 0.6, wn = 5e", "zeta=0.6", "'5e' is not read as a value of wn"},
      {"peak time: zeta = 0.6, wn = 1 2", "zeta=0.6 wn=1.0", ""},  // "1 2" groups no thousands: two numbers
      {"peak time: zeta = 1e309, wn = 4", "zeta=\"1e309\" wn=4.0", ""},  // left for the gate to name
      {"peak time with damping ratio 1/2 and natural frequency 1 000", "zeta=0.5 wn=1000.0", ""},
      {"peak time with damping ratio 0.6 and natural frequency 12 345.678", "zeta=0.6 wn=12345.678", ""},
      {"peak time with damping ratio 0.6 and natural frequency 5e", "zeta=0.6",
       "'5e' is not read as a number"},
      // A decimal comma, an apostrophe group, a product, a call, a chain of ratios or a range:
      // none is cut down to its first number.
      {"peak time for zeta = 0,6 and wn = 5", "wn=5.0", "'0,6' is not read as a value of zeta"},
      {"peak time for zeta = 5,5 and wn = 5", "wn=5.0", "'5,5' is not read as a value of zeta"},
      {"peak time for zeta = 0.5 and wn = 5 x 10^3", "zeta=0.5", "'5 x 10^3' is not read as a value of wn"},
      {"peak time for zeta = 0.5 and wn = 1'000", "zeta=0.5", "'1'000' is not read as a value of wn"},
      {"peak time for zeta = 0.5 and wn = 10^-3", "zeta=0.5", "'10^-3' is not read as a value of wn"},
      {"peak time for zeta = sqrt(2) and wn = 5", "wn=5.0", "'sqrt(2)' is not read as a value of zeta"},
      {"peak time for zeta = 0.5 and wn = 2*pi*50", "zeta=0.5", "'2*pi*50' is not read as a value of wn"},
      {"peak time for zeta = 1/sqrt(2) and wn = 5", "wn=5.0", "'1/sqrt(2)' is not read as a value of zeta"},
      {"peak time for zeta = 3/4/5 and wn = 5", "wn=5.0", "'3/4/5' is not read as a value of zeta"},
      {"peak time for zeta = 0.4-0.6 and wn = 5", "wn=5.0", "'0.4-0.6' is not read as a value of zeta"},
      {"peak time with damping ratio 0,6 and natural frequency 5", "wn=5.0", "'0,6' is not read as a number"},
      {"peak time with damping ratio sqrt(2) and natural frequency 5", "wn=5.0",
       "'sqrt(2)' is not read as a number"},
      {"peak time (zeta = 0.5, wn = 4)", "zeta=0.5 wn=4.0", ""},  // a closing mark the value did not open
      // Arithmetic in words is doubted outside the asked phrase too.
      {"find the peak time. The damping ratio is half of 0.8 and wn = 4", "wn=4.0",
       "'half of 0.8' is not read as a number"},
  };
  for (const auto& c : cases) {
    const Reading r = read_as("ctrl_peak_time", c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
  }
}

// What is written against a number is part of it: a superscript power, a root sign, a per-mille
// sign. The number is read with them or named in a doubt, never read without them.
TEST(Binding, NumbersKeepWhatIsWrittenAgainstThem) {
  const struct {
    std::string key;
    std::string question;
    std::string inputs;
    std::string doubts;
  } cases[] = {
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 10\u00B2", "zeta=0.5 wn=100.0", ""},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 3\u00B9\u2070", "zeta=0.5 wn=59049.0", ""},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 10\u207B\u00B2", "zeta=0.5 wn=0.01", ""},
      {"ctrl_percent_overshoot", "percent overshoot: zeta = 0.5\u207B\u00B9", "zeta=2.0", ""},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = \u221A2", "zeta=0.5 wn=1.4142135623730951", ""},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = -\u221A2", "zeta=0.5 wn=-1.4142135623730951", ""},
      {"ctrl_peak_time", "peak time with damping ratio \u221A0.25 and natural frequency 2\u00B3",
       "zeta=0.5 wn=8.0", ""},
      {"ctrl_pade", "Pade approximation theta \u221A4 n 1", "theta=2.0 n=1.0", ""},
      // A per-mille sign divides where the page offers a percentage, and is refused elsewhere.
      {"ctrl_settling_time", "settling time: zeta = 0.5, wn = 4, band = 20\u2030",
       "zeta=0.5 wn=4.0 band=0.02", ""},
      {"ctrl_settling_time", "settling time of zeta 0.5 and wn 4 in a 50 \u2030 band",
       "zeta=0.5 wn=4.0 band=0.05", ""},
      {"ctrl_percent_overshoot", "percent overshoot: zeta = 0.5\u2030", "",
       "zeta is a pure number, but a unit is written after it"},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = \u221A-2", "zeta=0.5",
       "'\u221A-2' is not read as a value of wn"},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 1\u00BD", "zeta=0.5 wn=1.5", ""},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 1.5\u00BD", "zeta=0.5",
       "'1.5\u00BD' is not read as a value of wn"},
      {"ctrl_peak_time", "peak time with damping ratio \u00BD and natural frequency 2.5\u00D710\u00B9",
       "zeta=0.5 wn=25.0", ""},
      {"ctrl_peak_time", "peak time: zeta = \u00BD\u00BD, wn = 10", "wn=10.0",
       "'\u00BD\u00BD' is not read as a value of zeta"},
      {"ctrl_peak_time", "peak time: zeta = 1 \u00BD, wn = 10", "wn=10.0",
       "'1 \u00BD' is not read as a value of zeta"},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = \u00D710\u00B3", "zeta=0.5",
       "'*10\u00B3' is not read as a value of wn"},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 1\u00D710\u00B9 s", "zeta=0.5",
       "wn takes rad/s, not the s written after it"},
      {"ctrl_peak_time", "peak time with damping ratio 0.5 and natural frequency 1\u00D710", "zeta=0.5",
       "'1*10' is not read as a number"},
      {"ctrl_peak_time", "peak time: zeta = 0.5, wn = 0.5-\u221A2", "zeta=0.5",
       "'0.5-\u221A2' is not read as a value of wn"},
      {"ctrl_peak_time", "peak time with damping ratio 0.5 and natural frequency 0\u207B\u00B9", "zeta=0.5",
       "'0\u207B\u00B9' is not read as a number"},
      // A sign written apart from its number is its sign; after a word it may be a dash: the
      // number is never read without it.
      {"ctrl_s_to_z_pole", "s-plane pole to the z-plane: s_re = - 2, s_im = + 3, T = 0.1",
       "s_re=-2.0 s_im=3.0 T=0.1", ""},
      {"ctrl_s_to_z_pole", "s-plane pole to the z-plane: s_re = \u2013 2, s_im=- 3, T = 0.1",
       "s_re=-2.0 s_im=-3.0 T=0.1", ""},
      {"ctrl_s_to_z_pole", "s-plane pole to the z-plane: s_re - 2, s_im 0, T 0.1", "s_im=0.0 T=0.1",
       "'- 2' is not read as a value of s_re"},
      {"ctrl_s_to_z_pole", "s-plane pole to the z-plane with real part - 2, imaginary part 0 and T = 0.1",
       "s_im=0.0 T=0.1", "'- 2' is not read as a number"},
      // A run of numbers stops at a number written with marks; no entry loses them.
      {"ctrl_poles_zeros", "poles of 1, 2, \u221A4, 3, 5", "", ""},
      {"ctrl_poles_zeros", "poles of 1, 3, 2\u00B2", "", ""},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(c.key, c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
  }
}

// A word that names one of the capability's inputs and is followed by "=" or a value is that
// input, not a unit symbol (L litre, t tonne, T tesla, K kelvin, A ampere) nor a multiple ("k");
// a unit that no input name follows stays a unit.
TEST(Binding, InputNamesAreNotUnits) {
  const struct {
    std::string key;
    std::string question;
    std::string inputs;
  } cases[] = {
      {"ctrl_zn_reaction", "Ziegler-Nichols reaction-curve tuning: K = 2 L = 1 T = 10 controller = PID",
       "K=2.0 L=1.0 T=10.0 controller=\"PID\""},
      {"ctrl_first_order_step", "first order step response K 2 tau 5 t 3", "K=2.0 tau=5.0 t=3.0"},
      {"ctrl_mass_spring_damper", "mass-spring-damper m 1 c 2 k 4", "m=1.0 c=2.0 k=4.0"},
      {"ctrl_fopdt_step", "fopdt step response theta 1 tau 5 K 2 t 6", "K=2.0 tau=5.0 theta=1.0 t=6.0"},
      {"ctrl_dc_motor", "DC motor transfer function J=0.01 b=0.1 Kt=0.01 R=1 L=0.5",
       "J=0.01 b=0.1 Kt=0.01 R=1.0 L=0.5"},
      {"ctrl_dc_motor", "DC motor J = 0.01 b = 0.1 Kt = 0.01 R = 1 ohm L = 0.5 H",
       "J=0.01 b=0.1 Kt=0.01 R=\"1 ohm\" L=\"0.5 H\""},
      {"ctrl_ss_response", "state response A = [[0, 1], [0, 0]] B = [0, 1] x0 = [0, 0] u = 2 t = 3",
       "A=[[0,1],[0,0]] B=[0,1] x0=[0,0] u=2.0 t=3.0"},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(c.key, c.question);
    EXPECT_EQ(inputs(r), c.inputs) << c.question << ": " << doubts(r);
    EXPECT_EQ(doubts(r).find("a unit is written after it"), std::string::npos)
        << c.question << ": " << doubts(r);
  }
  const Reading amperes = read_as("ctrl_zn_ultimate", "Ziegler-Nichols tuning Ku = 10 A Pu = 4");
  EXPECT_EQ(inputs(amperes), "Pu=4.0");
  EXPECT_EQ(amperes.doubts.front(), "Ku is a pure number, but a unit is written after it");
}

// A value written with the unit its input's meaning names is read ("in seconds", "in rad/s",
// "in degrees", "(s)"), and so is a percentage where the page offers "%"; any other unit keeps
// the doubt. A percentage written as the page names a quantity ("10-90% rise time", the
// "2 % settling time" of an input or result) is no value.
TEST(Binding, ValuesInTheUnitTheirPageNames) {
  const struct {
    std::string key;
    std::string question;
    std::string inputs;
    std::size_t unread;
    std::string doubts;
  } cases[] = {
      {"ctrl_peak_time", "peak time: zeta = 0.6, wn = 5 rad/s", "zeta=0.6 wn=\"5 rad/s\"", 0, ""},
      {"ctrl_peak_time", "peak time for zeta 0.6 and wn 5 rad/s", "zeta=0.6 wn=\"5 rad/s\"", 0, ""},
      {"ctrl_first_order_step", "first order step response K = 3, tau = 2 s at t = 4 s",
       "K=3.0 tau=\"2 s\" t=\"4 s\"", 0, ""},
      {"ctrl_lead_design", "lead compensator design: phi_max_deg = 30\u00B0, w_m = 1 rad/s",
       "phi_max_deg=\"30 \u00B0\" w_m=\"1 rad/s\"", 0, ""},
      {"ctrl_fopdt_smith", "Smith fit: t28 = 1 s, t63 = 2 s, dy = 1, du = 1",
       "t28=\"1 s\" t63=\"2 s\" dy=1.0 du=1.0", 0, ""},
      {"ctrl_specs_to_poles", "poles from overshoot and settling time: OS = 10%, Ts = 2 s",
       "OS=0.1 Ts=\"2 s\"", 0, ""},
      {"ctrl_specs_to_poles", "poles from 10% overshoot and 2% settling time of 1 s", "OS=0.1 Ts=\"1 s\"", 0,
       ""},
      {"ctrl_damping_from_overshoot", "damping ratio for 20% overshoot", "OS=0.2", 0, ""},
      {"ctrl_settling_time", "5% settling time: zeta = 0.5, wn = 4", "zeta=0.5 wn=4.0 band=0.05", 0, ""},
      {"ctrl_settling_time", "2% settling time: zeta = 0.5, wn = 4 rad/s",
       "zeta=0.5 wn=\"4 rad/s\" band=0.02", 0, ""},
      {"ctrl_rise_time_second", "what is the 10-90% rise time for zeta = 0.5 and wn = 4", "zeta=0.5 wn=4.0",
       0, ""},
      {"ctrl_first_order_specs", "2% settling time of a first-order system with K = 1 and tau = 3",
       "K=1.0 tau=3.0", 0, ""},
      // Not the unit the page names: the doubt stays, naming the page's unit and the one written.
      {"ctrl_peak_time", "peak time: zeta = 0.6, wn = 5 Hz", "zeta=0.6", 1,
       "wn takes rad/s, not the Hz written after it"},
      {"ctrl_first_order_step", "first order step response K = 3, tau = 2 min at t = 4 s", "K=3.0 t=\"4 s\"",
       1, "tau takes seconds, not the min written after it"},
      {"ctrl_peak_time", "peak time: zeta = 0.6 s, wn = 5", "wn=5.0", 1,
       "zeta is a pure number, but a unit is written after it"},
      // A unit written with the value's name counts as one after it.
      {"ctrl_first_order_step", "first order step response K 3, tau (s) = 2, t 4", "K=3.0 tau=2.0 t=4.0", 0,
       ""},
      {"ctrl_first_order_step", "first order step response K 3, time constant (in seconds) 2, t 4",
       "K=3.0 tau=2.0 t=4.0", 0, ""},
      {"ctrl_first_order_step", "first order step response K 3, tau in milliseconds 300, t 4", "K=3.0 t=4.0",
       1, "'in milliseconds 300' is not read as a value of tau"},
      {"ctrl_peak_time", "peak time for zeta 0.6 and natural frequency (Hz) 5", "zeta=0.6", 1,
       "'(Hz) 5' is not read as a value of wn"},
      {"ctrl_peak_time", "peak time for zeta 0.6 and wn in Hz: 5", "zeta=0.6", 1,
       "'in Hz: 5' is not read as a value of wn"},
      {"ctrl_damping_from_overshoot", "damping ratio from overshoot (%) 20", "", 1,
       "'(%) 20' is not read as a value of OS"},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(c.key, c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
    EXPECT_EQ(r.unread, c.unread) << c.question;
  }
}

// "name value" binds as "name = value" does, the pages' Greek letters name their inputs, a word
// of one input's meaning before "=" names that input, and a name that is not this capability's
// input passes its number to no other input.
TEST(Binding, ValuesGoToTheNameWrittenBeforeThem) {
  const struct {
    std::string key;
    std::string question;
    std::string inputs;
    std::size_t unread;
    std::string doubts;
  } cases[] = {
      {"ctrl_fopdt_step", "FOPDT step response K 2 tau 5 theta 1 at t = 0.5", "K=2.0 tau=5.0 theta=1.0 t=0.5",
       0, ""},
      {"ctrl_pade", "Pade approximation theta 2 n 1", "theta=2.0 n=1.0", 0, ""},
      {"ctrl_scalar_lqr", "scalar LQR a 1 b 1 q 3 r 1", "a=1.0 b=1.0 q=3.0 r=1.0", 0, ""},
      {"ctrl_true_settling_time", "settling time: \u03B6 = 0.5, \u03C9n = 4", "zeta=0.5 wn=4.0", 0, ""},
      {"ctrl_lag_design", "lag compensator design: \u03B2 = 10, \u03C9c = 1", "beta=10.0 w_c=1.0", 0, ""},
      {"ctrl_settling_time", "settling time for zeta 0.5 and wn 4 within a 5 % band",
       "zeta=0.5 wn=4.0 band=0.05", 0, ""},
      {"ctrl_peak_time", "peak time with damping ratio = 0.5 and natural frequency = 4", "zeta=0.5 wn=4.0", 0,
       ""},
      {"ctrl_settling_time", "settling time: xi = 0.5, wn = 4", "wn=4.0", 1, ""},
      {"ctrl_pade", "Pade approximation theta 2 3 n 1", "n=1.0", 1,
       "'theta 2 3' does not say which number is theta"},
      {"ctrl_damping_from_overshoot", "percent overshoot zeta 0.5", "", 1, ""},
      {"ctrl_damping_from_overshoot", "percent overshoot \u03B6 = 0.5", "", 1, ""},
      {"ctrl_damping_from_overshoot", "what is the overshoot for a damping ratio of 0.3", "", 1,
       "the words before 0.3 describe a result, not OS"},
      // Words before a number that name another result of the model, beyond the input's own
      // name, name no value of the input; the input's whole name keeps it.
      {"ctrl_lead_design", "lead compensator design: phase margin 50 deg, w_m = 3", "w_m=3.0", 1,
       "the words before 50 describe a result, not phi_max_deg"},
      {"ctrl_lag_design", "lag compensator design: beta = 10, phase crossover 2", "beta=10.0", 1,
       "the words before 2 describe a result, not w_c"},
      {"ctrl_resonant_peak", "resonant peak: zeta = 0.3, damped natural frequency 5", "zeta=0.3", 1,
       "the words before 5 describe a result, not wn"},
      {"ctrl_c2d_zoh", "ZOH discretization: num = [1], den = [1, 1], sampling frequency 10",
       "num=[1] den=[1,1]", 1, "the words before 10 describe a result, not T"},
      {"ctrl_zn_ultimate", "Ziegler-Nichols ultimate tuning: Ku = 10, ultimate frequency 2", "Ku=10.0", 1,
       "the words before 2 describe a result, not Pu"},
      {"ctrl_simc_pi", "SIMC PI tuning: K = 2, tau = 10, theta = 1, closed-loop time constant 3",
       "K=2.0 tau=10.0 theta=1.0 tau_c=3.0", 0, ""},
      {"ctrl_lead_design", "lead compensator design: phase lead 50 deg, w_m = 3",
       "phi_max_deg=\"50 deg\" w_m=3.0", 0, ""},
      // The input's name in words right before its number, past one "of", is that value's name:
      // the result's words further off describe no value, and the name is no asked word.
      {"ctrl_percent_overshoot", "percent overshoot for damping ratio 0.6", "zeta=0.6", 0, ""},
      {"ctrl_rise_time_second", "rise time for a damping ratio of 0.5 and a natural frequency of 1",
       "zeta=0.5 wn=1.0", 0, ""},
      // A transfer function written in s gives its coefficients; the same lists written as well agree.
      {"ctrl_dc_gain", "final value of the step response of 10/(s^2+3s+2)", "num=[10] den=[1,3,2]", 0, ""},
      {"ctrl_dc_gain", "DC gain of (2s + 8)/(s^2 + 5s + 4) with num = [2, 8], den = [1, 5, 4]",
       "num=[2,8] den=[1,5,4]", 0, ""},
      {"ctrl_dc_gain", "DC gain of (2s + 8)/(s^2 + 5s + 4) with num = [2, 8], den = [1, 5, 5]",
       "num=[2,8] den=[1,5,5]", 0, "'(2s + 8)/(s^2 + 5s + 4)' and the value written for den differ"},
      {"ctrl_routh_hurwitz", "is s^3 + 2s^2 + 3s + 10 stable, coefficients = [1, 2, 3, 10]",
       "coefficients=[1,2,3,10]", 0, ""},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(c.key, c.question);
    expect_reading(r, c.question, c.inputs, c.doubts);
    EXPECT_EQ(r.unread, c.unread) << c.question;
  }
}

// The asked phrase doubts only what the question leaves open: a name that takes a value ("K 2",
// "for zeta 0.5") is no asked word, a word of the capability's name or key asks for what it computes, a
// result the question does not write the noun of is asked by the capability's name, "percent" is how the
// overshoot is written, and a word the capability's documented questions go without tells it
// from no sibling. A question that does leave the result open keeps its doubt.
TEST(Binding, AskedPhraseDoubtsNameOnlyWhatTheQuestionLeavesOpen) {
  const struct {
    std::string key;
    std::string question;
    std::string doubts;
  } cases[] = {
      {"ctrl_fopdt_step", "FOPDT step response K 2 tau 5 theta 1 at t = 0.5", ""},
      {"ctrl_percent_overshoot", "what is the overshoot for a damping ratio of 0.3", ""},
      {"ctrl_pade", "Pade approximation theta 2 n 1", ""},
      {"ctrl_scalar_lqr", "scalar LQR a 1 b 1 q 3 r 1", ""},
      {"ctrl_settling_time", "settling time: \u03B6 = 0.5, \u03C9n = 4", ""},
      {"ctrl_settling_time", "what is the settling time for zeta = 0.5 and wn = 4", ""},
      {"ctrl_second_order_freq", "second-order frequency response for zeta 0.5 wn 2 at w = 1", ""},
      {"ctrl_true_settling_time", "settling time for zeta 0.5 and wn 4",
       "the question does not say 'exact', which tells this capability from Settling time of a second-order "
       "system (rule and envelope)"},
      {"ctrl_settling_time", "settling time for zeta 0.5 and wn 4 with a tighter band",
       "the question mentions 'band' of the optional input band, which is not read"},
      // "Ts" names the settling time apart from the bandwidth, not apart from the exact one.
      {"ctrl_settling_time", "Ts of a second-order system with zeta 0.5 and wn 4", ""},
      // A sibling without the inputs the question names (the pole location's sigma and wd) is no
      // reading of it; the one with the same inputs is, and its telling word is doubted.
      {"ctrl_true_settling_time", "Ts of a second-order system with zeta 0.5 and wn 4",
       "the question does not say 'exact', which tells this capability from Settling time of a second-order "
       "system (rule and envelope)"},
      {"ctrl_peak_time", "Tp? zeta=0.45 wn=2", ""},
      // The system asked about, and its qualifiers, are no result and no word the capability lacks.
      {"ctrl_resonant_peak", "find the resonant peak of the second-order system with zeta 0.2, wn 5", ""},
      // Named in its own words with every value given, the capability answers its primary result.
      {"ctrl_nyquist", "Nyquist criterion for the loop with num = [1] den = [1, -1] and K = 2", ""},
      {"ctrl_error_constants", "steady-state error for a ramp input: num = [10], den = [1, 5, 4, 0]", ""},
      {"ctrl_error_constants", "steady-state error for a ramp: num = [10], den = [1, 5, 4, 0]", ""},
      {"ctrl_peak_time", "what is the frequency for zeta 0.5 and wn 5",
       "the result is the 'damped' one, which the question does not say | the question does not say 'peak', "
       "which tells this capability from Bandwidth of a standard second-order system"},
      {"ctrl_peak_time", "find the natural frequency for zeta = 0.5",
       "the result is the 'damped' one, which the question does not say | the question does not say 'peak', "
       "which tells this capability from Bandwidth of a standard second-order system | the asked quantity is "
       "the input wn | the asked 'natural' is not a word of this capability"},
  };
  for (const auto& c : cases) EXPECT_EQ(doubts(read_as(c.key, c.question)), c.doubts) << c.question;
}

// The nouns capability names of more than one topic end with ("of a second-order system", "of a
// first-order plant") are the thing a question asks about; one topic's noun tells it apart.
TEST(ObjectNouns, NamedByCapabilitiesOfSeveralTopics) {
  for (const char* noun : {"system", "plant", "process", "loop", "function"})
    EXPECT_TRUE(is_object_noun(control::model(), noun)) << noun;
  for (const char* noun : {"polynomial", "filter", "matrix", "motor", "discrete", "systems"})
    EXPECT_FALSE(is_object_noun(control::model(), noun)) << noun;
}

TEST(Binding, IntegerInputsSaturate) {
  const Reading r = read_as("ctrl_log_decrement", "damping ratio from x1 = 1, xn = 0.5 over 1e20 cycles");
  EXPECT_EQ(inputs(r), "x1=1.0 xn=0.5 n=" + std::to_string(std::numeric_limits<std::int64_t>::max()));
  const Reading negative =
      read_as("ctrl_log_decrement", "damping ratio from x1 = 1, xn = 0.5 over -1e20 cycles");
  EXPECT_EQ(inputs(negative), "x1=1.0 xn=0.5 n=" + std::to_string(std::numeric_limits<std::int64_t>::min()));
  // Beyond the double range there is no integer to saturate: the text goes on as written.
  const Reading beyond =
      read_as("ctrl_log_decrement", "damping ratio from x1 = 1, xn = 0.5 over -1e999 cycles");
  EXPECT_EQ(inputs(beyond), "x1=1.0 xn=0.5 n=\"-1e999\"");
  const Reading fraction =
      read_as("ctrl_log_decrement", "damping ratio from x1 = 1, xn = 0.5 over 2.5 cycles");
  EXPECT_EQ(inputs(fraction), "x1=1.0 xn=0.5");
  EXPECT_EQ(fraction.unread, 1U);
}

TEST(Binding, WrittenListsByShapeWordsAndOrder) {
  const struct {
    std::string key;
    std::string question;
    std::string inputs;
    std::size_t unread;
  } cases[] = {
      {"ctrl_poles_zeros", "poles of num = [1], den = [1, 3, 2]", "num=[1] den=[1,3,2]", 0},
      {"ctrl_poles_zeros", "poles of the transfer function with numerator [1] and denominator [1, 3, 2]",
       "num=[1] den=[1,3,2]", 0},
      {"ctrl_poles_zeros", "poles of the denominator [1, 3, 2] over the numerator [1]", "num=[1] den=[1,3,2]",
       0},
      {"ctrl_poles_zeros", "poles of 1, 3 and 2", "num=[1,3,2]", 0},
      {"ctrl_poles_zeros", "poles of 1, 3", "", 2},
      {"ctrl_poles_zeros", "poles of 1, 2,", "", 2},  // a run that ends early is read as ended
      {"ctrl_ackermann", "gain for [[0, 1], [-2, -3]]", "A=[[0,1],[-2,-3]]", 0},
      {"ctrl_poles_zeros", "poles of [[0, 1], [-2, -3]]", "", 1},  // a required vector stops the walk
      {"ctrl_percent_overshoot", "overshoot for [1, 2]", "", 1},
      // Blanks separate entries as the solve entry splits a list text.
      {"ctrl_series_connection", "cascade num1 [1] den1 [1 2] and num2 [3] den2 [1 4]",
       "num1=[1] den1=[1.0,2.0] num2=[3] den2=[1.0,4.0]", 0},
      // A list goes to the name written right before it, with or without "=".
      {"ctrl_dc_gain", "DC gain: den [1, 3, 2] num [10]", "num=[10] den=[1,3,2]", 0},
      {"ctrl_poles_zeros", "poles and zeros of G[s] num [1, 2] den [1, 4, 3]", "num=[1,2] den=[1,4,3]", 0},
      {"ctrl_discrete_step", "y[k] at k = 10 for a step into numz [1 0] denz [1 -1.2 0.36]",
       "numz=[1.0,0.0] denz=[1.0,-1.2,0.36] k=10.0", 0},
      {"ctrl_error_constants", "steady-state error for a ramp input with num = 10 and den = 1, 3, 2, 0",
       "num=[10] den=[1,3,2,0] input=\"ramp\"", 0},
      {"ctrl_dc_gain", "DC gain: num 10 den 1, 3, 2", "num=[10] den=[1,3,2]", 0},
      {"ctrl_dc_gain", "DC gain of num 10 and den 1 3 2", "num=[10] den=[1,3,2]", 0},
      {"ctrl_routh_hurwitz", "Routh-Hurwitz coefficients 1 6 11 6", "coefficients=[1,6,11,6]", 0},
      {"ctrl_ss_eigenvalues", "eigenvalues of A 0 1; -2 -3", "A=[[0,1],[-2,-3]]", 0},
      // A list after another capability's input name is not this one's, as with "=" ("B [1, 0]"
      // is no output vector); a name that starts an input's symbol names that input.
      {"ctrl_observability", "observability A [[0, 1], [-2, -3]] B [1, 0]", "A=[[0,1],[-2,-3]]", 1},
      {"ctrl_discrete_step", "discrete step response num [0.5] den [1, -0.5] k 2",
       "numz=[0.5] denz=[1,-0.5] k=2.0", 0},
      // "num" and "den" after a function's name are that function's.
      {"ctrl_series_connection", "cascade G1 with num [1] den [1 2] and G2 with num [3] den [1 4]",
       "num1=[1] den1=[1.0,2.0] num2=[3] den2=[1.0,4.0]", 0},
      // A list that does not read keeps its input: the next list does not move up onto it.
      {"ctrl_series_connection", "cascade of [1], [1 x], [3] and [1 4]", "num1=[1] num2=[3] den2=[1.0,4.0]",
       0},
      // A run or a bracket with commas reads "1 000" as one entry, never as 1 and 0.
      {"ctrl_poles_zeros", "poles of 1, 3, 1 000", "num=[1,3,1000]", 0},
      {"ctrl_routh_hurwitz", "Routh-Hurwitz test of [1, 1 000, 2]", "coefficients=[1.0,1000.0,2.0]", 0},
      {"ctrl_routh_hurwitz", "Routh-Hurwitz test of [1 2 3]", "coefficients=[1.0,2.0,3.0]", 0},
      {"ctrl_routh_hurwitz", "Routh-Hurwitz test of [1, 1 2, 2]", "", 0},
      // A matrix with ";" between its rows, and a column of single entries as a list.
      {"ctrl_ss_eigenvalues", "eigenvalues of A = [0 1; -2 -3]", "A=[[0.0,1.0],[-2.0,-3.0]]", 0},
      {"ctrl_ss_eigenvalues", "eigenvalues of [0, 1; -2, -3;]", "A=[[0,1],[-2,-3]]", 0},
      {"ctrl_lqr", "LQR gain: A = [0 1; 0 0], B = [0; 1], Q = [1 0; 0 1], R = 1",
       "A=[[0.0,1.0],[0.0,0.0]] B=[0,1] Q=[[1.0,0.0],[0.0,1.0]] R=1.0", 0},
      {"ctrl_ackermann", "gain for [0 1; -2 -3] with B [0; 1] and alpha [1, 4, 4]",
       "A=[[0.0,1.0],[-2.0,-3.0]] B=[0,1] alpha=[1,4,4]", 0},
      {"ctrl_ss_eigenvalues", "eigenvalues of A = [0 x; -2 -3]", "", 0},
  };
  for (const auto& c : cases) {
    const Reading r = read_as(c.key, c.question);
    EXPECT_EQ(inputs(r), c.inputs) << c.question;
    EXPECT_EQ(r.unread, c.unread) << c.question;
  }
  EXPECT_EQ(doubts(read_as("ctrl_routh_hurwitz", "Routh-Hurwitz test of [1, 1 2, 2]")),
            "'1 2' is not read as a number");
  const Reading pairs = read_as("ctrl_poles_zeros", "poles through (0, 0) (1, 1) (2, 4)");
  EXPECT_EQ(std::count(pairs.doubts.begin(), pairs.doubts.end(),
                       "points written as pairs are read only by a documented form"),
            3);
  const Reading nested =
      read_as("ctrl_poles_zeros", "poles of " + std::string(1000, '[') + std::string(1000, ']'));
  EXPECT_EQ(nested.doubts.front(), "a list that is not a list of numbers");
}

TEST(Binding, ChoicesAndAskedResult) {
  const Reading r = read_as("ctrl_zn_ultimate",
                            "Ziegler-Nichols tuning of a PID controller with Ku = 10 and Pu = 4: find Kp");
  EXPECT_EQ(inputs(r), "Ku=10.0 Pu=4.0 controller=\"PID\"");
  const Reading both = read_as("ctrl_zn_ultimate", "Ziegler-Nichols PI or PID with Ku = 10 and Pu = 4");
  EXPECT_NE(doubts(both).find("several values of controller are written"), std::string::npos);
  const Reading symbol = read_as("ctrl_peak_time", "find wn for zeta = 0.5");
  EXPECT_NE(doubts(symbol).find("the asked quantity is written as the symbol 'wn'"), std::string::npos);
  const Reading unnamed = read_as("ctrl_peak_time", "zeta = 0.5, wn = 2");
  EXPECT_EQ(unnamed.doubts.front(), "the question does not name a result this capability gives");
}

// Results that the asked words fit equally well: the complement decides ("in dB"), then the
// primary result, then the first as declared; never a result the words do not name.
TEST(Binding, AskedResultAmongResultsNamedAlike) {
  const struct {
    std::string key;
    std::string question;
    std::string target;
  } cases[] = {
      {"ctrl_stability_margins", "what is the gain margin of num = [10], den = [1, 3, 2, 0]", "gm"},
      {"ctrl_stability_margins", "what is the gain margin in dB of num = [10], den = [1, 3, 2, 0]", "gm_db"},
      {"ctrl_stability_margins", "what is the phase margin of num = [10], den = [1, 3, 2, 0]", "pm_deg"},
      {"ctrl_bode_point", "Bode point magnitude in dB of num [10] den [1 1 0] at w = 1", "magnitude_db"},
      {"ctrl_bode_point", "Bode point magnitude of num [10] den [1 1 0] at w = 1", "magnitude"},
      {"ctrl_resonant_peak", "what is the resonant peak in dB for zeta 0.3 and wn 2", "Mr_db"},
      {"ctrl_percent_overshoot", "what is the overshoot for zeta 0.5", "PO"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_as(c.key, c.question).target, c.target) << c.question;
}

// Numbers written inside a capability's own notation ("-1 encircled" of the Nyquist count, "G(z=1)" of
// the discrete DC gain) are part of what the question names, no value left unplaced; the same
// notation at another number, or on a page that does not write it, keeps the number unread.
TEST(NotationValues, ArePartOfWhatTheQuestionNamesOnlyWhereThePageWritesThem) {
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    std::size_t unread;
  };
  const Case cases[] = {
      {"ctrl_nyquist",
       "Use the Nyquist criterion to decide whether the unity-feedback loop with gain K = 2 and G(s) = 1/(s "
       "- "
       "1) is stable: how many times is -1 encircled?",
       "num=[1] den=[1,-1] K=2.0", 0},
      {"ctrl_nyquist", "Nyquist: G(s) = 10/((s+1)(s+2)(s+3)), does the plot encircle -1?",
       "num=[10] den=[1,6,11,6]", 0},
      // The point is -1 only: another number before "encircled" is a value left unread.
      {"ctrl_nyquist", "Nyquist: G(s) = 10/((s+1)(s+2)(s+3)), is -2 encircled?", "num=[10] den=[1,6,11,6]",
       1},
      // A page whose name does not write the critical point reads nothing into it.
      {"ctrl_stable_gain_range", "stable gain range of G(s) = 1/(s(s+1)(s+2)), is -1 encircled?",
       "num=[1] den=[1,3,2,0]", 1},
      {"ctrl_discrete_dc_gain", "G(z=1) for num z = [1, 0.5], den z = [1, -1.2, 0.35]",
       "num=[1,0.5] den=[1,-1.2,0.35]", 0},
      // G at another point is no DC gain: its number stays unread.
      {"ctrl_discrete_dc_gain", "G(z=2) for num z = [1, 0.5], den z = [1, -1.2, 0.35]",
       "num=[1,0.5] den=[1,-1.2,0.35]", 1},
  };
  for (const Case& c : cases) {
    const Reading r = read_as(c.key, c.question);
    EXPECT_EQ(inputs(r), c.inputs) << c.question;
    EXPECT_EQ(r.unread, c.unread) << c.question;
  }
}

}  // namespace
}  // namespace ob::ask
