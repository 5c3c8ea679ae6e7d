/*
 * Defines the shared flags, each false when the program starts.
 */
#include "screens/sale/SaleFlags.h"

bool gbPartSst = false;
bool gbCashBill = false;
bool gb_kprintflag = false;
bool gbinternetcheck = false;
bool gb_recompute = false;
