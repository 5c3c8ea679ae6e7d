#pragma once
// The local configuration table `config` as data: one entry per column that
// carries a setting, in the table's column order, with its stored form. The
// owner columns SCCMCD, SCBUUT and SCPOID are the row's key and not listed.
#include "config/SettingCodec.h"

#include <QString>
#include <QVector>

namespace ConfigTable {

struct TColumn {
    QString name;
    TSettingCodec codec;   // a column without a load is written only
};

const QVector<TColumn>& Map();

}  // namespace ConfigTable
