#pragma once
// The solving time as the result texts show it: whole seconds and a
// fraction of 3 digits below 1 s, 2 below 60 s, 1 below 600 s and none from
// there on, the fraction left out when its digits are all zero:
// 42 ms "0.042 sec.", 12987 ms "12.98 sec.", 5000 ms "5 sec.".

#include <cstdint>
#include <string>

std::string FormatSolvingTimeText(uint64_t milliseconds);
