#include "payment/uKV_SSTDataModule.h"

TDMSST* DMSST = nullptr;
