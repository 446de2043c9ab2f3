// The pass worker without and with the search log.

#include "search/threads/pass_worker_body.h"

template bool RunPassWorker<0>(TPassWorker&);
template bool RunPassWorker<1>(TPassWorker&);
