/*
 * Defines one global string, empty at start, shared by its users.
 */
#include "engine/OrderTaker.h"

QString gs_jumu_sabun;
