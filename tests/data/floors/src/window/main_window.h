#pragma once
#include <QMainWindow>

#include "engine/engine_control.h"
