#pragma once
// The SMARTRO pad keys: the master key index and the working key the network
// gives the terminal, fetched when the sales open and when the settings ask,
// and kept in memory only.
#include <QByteArray>
#include <QString>

struct TSmartroKeys {
    QString masterIndex;
    QByteArray workingKey;
};

// Fetches the keys for the terminal's VAN number ("REAL" server): anew
// (reloadMode, the settings) or again (the sales opening). False, logged,
// when the library or the network gives none; the keys held stay as they were.
bool SmartroWorkingKeyDownload(bool reloadMode);

// The keys last fetched; empty before the first.
const TSmartroKeys& SmartroKeys();
