#include "cli/cli_commands.h"
#include "window/main_window.h"
