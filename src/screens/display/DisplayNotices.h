#pragma once
// The store's notice for the customer display's marquees. Online, the head
// office's notice (GP_SELECT_F4502_LetterRun) is mirrored into the local
// table F4502 and shown; offline, or when the head office can't be asked,
// the local row is shown. A failure is logged as
// "TF603_SubMonitor.btnApplyTextClick Error:" and gives what could be had.
#include <QStringList>

class TDM;

QStringList LoadDisplayNotices(TDM& dm);
