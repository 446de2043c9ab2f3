#include "engine/threads/engine_control.h"

#include <QString>
