#pragma once
// Members on the bill (TDM::FindCustomer, SelectCustomer, ClearCustomer,
// declared with TDM) and the masks that keep a member out of the log.
#include <QString>

// A name as the log may show it: its first character, the rest as "*".
QString MaskedMemberName(const QString& name);
// A member number, card, barcode or telephone as the log may show it
// (TCM::MarkCustInfo).
QString MaskedMemberKey(const QString& key);
