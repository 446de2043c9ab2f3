#pragma once
// The regression-test log "RegressionTest_8_0_0__1004.log" in the current
// directory. The regression tests and the solving driver append to it from
// several threads; each text is written whole, so lines never interleave.

#include <string>
#include <string_view>

const std::string& GetRegressionTestLogFileName();
// Appends the text unchanged; a log that cannot be opened loses it silently.
void AppendToRegressionTestLog(std::string_view text);
