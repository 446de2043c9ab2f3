#pragma once
#include <queue>
