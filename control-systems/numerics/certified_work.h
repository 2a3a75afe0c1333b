#pragma once
// The work of the certified root and eigenvalue routines, counted in steps of one product of
// two 64-bit complex numbers: charged to the thread's work meter (so a figure's work limit stops
// it like any runtime work) and held to a budget of the request being solved, so that no request
// runs long. Each round of work is priced before it runs and refused when it would not fit, with
// a message that says so.

#include <cstdint>

#include "runtime/error.h"

namespace ob::control {

// The steps one request may take, its runtime steps and its certified rounds together: a second
// of processor time at the slowest rate measured on these machines (a cluster the root search
// never isolates, so every step priced runs; a search that settles early runs ten times faster).
inline constexpr std::uint64_t kRequestWorkBudget = 120'000'000;

// The price of one complex product at `bits` bits, in steps: (bits / 64)^1.6 rounded up, the
// growth of GMP's products over the precisions these routines reach.
std::uint64_t product_steps(long bits);

// The Value error that the answer cannot be certified to the digits shown within the work one
// request may take: the one refusal of every value that a request's budget does not decide.
rt::PyError beyond_request_work();

// `steps` more on the thread's meter: the meter's "work limit" past its limit; past the budget of
// the request being solved (rt::RequestWork), beyond_request_work(). Nothing is counted when either refuses.
rt::Status charge_certified_work(std::uint64_t steps);

}  // namespace ob::control
