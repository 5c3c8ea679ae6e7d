/*
 * Defines the shared module pointer, null until something assigns it.
 */
#include "shell/uKV_SyncDataModule.h"

TSYNCDM* SYNCDM = nullptr;
