#include "modules/database/framework/TableColumn.h"
