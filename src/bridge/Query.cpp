#include "bridge/Query.h"
