#include "engine/engine_control.h"

#include <QString>
