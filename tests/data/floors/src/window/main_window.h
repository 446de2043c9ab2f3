#pragma once
#include <QMainWindow>

#include "engine/threads/engine_control.h"
