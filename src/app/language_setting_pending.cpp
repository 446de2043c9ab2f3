// Not yet built: reading LanguageId from the settings file at start-up; neutral behaviour: English (1).
#include "app/language_setting.h"

std::atomic<int32_t> g_nLanguageId{1};
