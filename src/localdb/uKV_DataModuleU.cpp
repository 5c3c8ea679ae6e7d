#include "localdb/uKV_DataModuleU.h"

TDMU* DMU = nullptr;
