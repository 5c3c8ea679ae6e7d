#pragma once
// Who served the sale, for the staff line of a receipt. The staff lists are
// parallel: pslName[i] is the name of the staff number pslAdnb[i]; the login
// fills them. The order taker (gs_jumu_sabun) is the bill's: engine/OrderTaker.h.
#include "engine/OrderTaker.h"

#include <QString>
#include <QStringList>

extern QStringList pslAdnb;
extern QStringList pslName;

// The name after "담 당 자 : ": the name of gConfig.CnTempID when set, else
// of gs_jumu_sabun when set, else gConfig.CnUserName; a staff number missing
// from the lists goes on to the next of them; with none (nobody logged in)
// the label stands alone.
QString ReceiptStaffName();
