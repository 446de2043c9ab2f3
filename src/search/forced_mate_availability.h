#pragma once
// Whether the forced-mate search can run. Until it can, a forced-mate level
// refuses to set up (128), so no worker ever runs a search that would
// answer nothing.

bool IsForcedMateSearchAvailable();
