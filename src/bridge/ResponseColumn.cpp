#include "ResponseColumn.h"
