#pragma once
// The number of a payment row as it is stored, sent to the head office and
// printed.
#include <QString>

// A card or point-card row's ("003", "012", "013") in the card form
// (MaskCardNo: masked once, however often it comes back), any other row's
// (cash-receipt phone, registration or card numbers) by TCM::MarkCustInfo;
// nothing for a row without a number.
QString MarkPaymentNo(const QString& aType, const QString& aCardNo);
