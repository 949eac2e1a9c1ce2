#include "bridge/ResponseColumn.h"
