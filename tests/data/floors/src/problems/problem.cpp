#include "problems/problem.h"
#include "search/threads/pass_driver.h"
