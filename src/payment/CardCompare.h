#pragma once
// The re-swipe check before a stored sale's card approval is cancelled, as
// the core sees it. The card-compare window (payment/ui/u674_CompareCard)
// installs itself at start-up; tests install a stand-in. With none installed
// no card can be read again, so no stored card approval is cancelled.
#include <QString>

#include <functional>

// cardNo: the stored card number (digits). True when the staff swiped that
// card; swiped then holds the text read (digits and "="), which the caller
// wipes after its request.
using TCardCompare = std::function<bool(const QString& cardNo, QString& swiped)>;

void InstallCardCompare(TCardCompare compare);
bool CompareCard(const QString& cardNo, QString& swiped);
