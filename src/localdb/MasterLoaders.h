#pragma once
// The head office's common-code query of TDM::LoadCmCode (free SQL, run
// read-only): the codes in use of the company :A_CMCD.
#include <QString>

QString HeadOfficeCommonCodeQuery();
