#pragma once
// The head office's item query of TDM::LoadItems (free SQL, run read-only):
// the items of the store :A_CMCD/:A_BUUT offered at terminals; with
// changedOnly, only those changed on or after the day :A_DATE ("YYYY-MM-DD").
#include <QString>

QString HeadOfficeItemQuery(bool changedOnly);
