#pragma once
// The main variant of a problem read from a file carries the name of the
// language the file was written in; the window shows it under the current
// language's name.

#include <map>
#include <string>

#include "problems/variant.h"

// When the variants hold none under the current language's main-variant name,
// the first found under the Polish, English or Ukrainian name moves there.
void TranslateMainVariantName(std::map<std::string, TVariant>& variants);
