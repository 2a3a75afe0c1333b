#pragma once
// "When is the peak?" asks for a time: a capability whose result asked for is no time ("the peak"
// of the peak sensitivity) does not answer it.

namespace ob::ask {

struct Binding;

void check_asked_time(Binding& b);

}  // namespace ob::ask
