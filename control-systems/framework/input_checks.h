#pragma once
// The shared checks and readers that every procedure body runs on its inputs before it
// computes. A refusal is the Value error whose text is the input's name followed by a fixed
// tail (" must be positive", ...): these texts are what the user reads. Numbers come back as
// new floats and lists as new lists; no argument is changed.

#include <cstdint>
#include <string_view>

#include "framework/state_space_model.h"
#include "runtime/value.h"

namespace ob::control {

// None when the condition is truthy, else the Value error carrying the message.
rt::Status require(const rt::PyValue& condition, std::string_view message);
rt::Status require(bool condition, std::string_view message);

// float(x) for an int, big int or finite float (a bool is refused); else
// name + " must be a finite number". A big int beyond the double range fails with Overflow.
rt::PyResult check_finite(const rt::PyValue& x, std::string_view name);
// check_finite, then name + " must be positive" unless 0 < x.
rt::PyResult check_positive(const rt::PyValue& x, std::string_view name);
// check_finite, then name + " must be zero or positive" unless 0 <= x.
rt::PyResult check_nonnegative(const rt::PyValue& x, std::string_view name);
// M itself (a matrix already read by read_matrix) when M[i][j] == M[j][i] exactly everywhere;
// else name + " must be symmetric".
rt::PyResult check_symmetric(const rt::PyValue& M, std::string_view name);

// A new list of floats from a list or tuple of lo to hi finite numbers.
rt::PyResult read_number_list(const rt::PyValue& x, std::string_view name, std::int64_t lo, std::int64_t hi);
// A new square matrix of floats (new row lists), at most limit x limit.
rt::PyResult read_matrix(const rt::PyValue& x, std::string_view name, std::int64_t limit);
// The model as read, each input that is None left None: A a matrix of at most 6 x 6 under "A",
// B and C vectors of len(A) entries, D a finite number.
rt::Result<StateSpace> read_state_space(const rt::PyValue& A_in, const rt::PyValue& B_in,
                                        const rt::PyValue& C_in, const rt::PyValue& D_in);

}  // namespace ob::control
