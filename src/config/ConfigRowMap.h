#pragma once
// The configuration row of the head office and its local twin, as data: one
// entry per setting with the name of its write parameter, the name of the
// column the reads take it from, which of the four calls carry it, and its
// stored form. The entries stand in the order of the reads' columns.
#include "config/SettingCodec.h"

#include <QString>
#include <QVector>

namespace ConfigRow {

enum TCarrier : unsigned {
    HeadOfficeWrite = 1,
    LocalWrite = 2,
    HeadOfficeRead = 4,
    LocalRead = 8,
    Writes = HeadOfficeWrite | LocalWrite,
    Reads = HeadOfficeRead | LocalRead,
    Everywhere = Writes | Reads,
};

struct TEntry {
    QString param;    // the write parameter ("@A_VANName"); empty when no write carries it
    QString column;   // the column the reads take; empty when no read takes it
    unsigned carriers = 0;
    TSettingCodec codec;
};

const QVector<TEntry>& Map();

inline constexpr const char* kHeadOfficeRead = "[GP_SELECT_F0000_POS_CONFIG]";
inline constexpr const char* kHeadOfficeWrite = "GP_UPSERT_F0000_POS_CONFIG";
inline constexpr const char* kLocalRead = "GP_SELECT_F0000_POS_CONFIG_local;1";
inline constexpr const char* kLocalWrite = "GP_UPSERT_F0000_POS_CONFIG_local";

// The three key parameters of every call, from the settings.
TProcParams KeyParams(const TMyConfig& c);
// Every parameter of a write (carrier HeadOfficeWrite or LocalWrite), keys first.
TProcParams WriteParams(const TMyConfig& c, TCarrier write);
// Sets the fields a read (HeadOfficeRead or LocalRead) takes from the current
// row, in map order, then works out PtStore000. Throws at the first column
// that is missing or cannot be read; the fields set before it keep their
// new values.
void ReadRow(TMyConfig& c, const TRowSet& row, TCarrier read);

// PtStore999 and the eight issuer shares added up, as both reads and the load
// of the local table work it out.
double LoadedPtStore000(const TMyConfig& c);
// The eight issuer shares without PtStore999, as the local table keeps it.
double StoredPtStore000(const TMyConfig& c);

}  // namespace ConfigRow
