#pragma once
// The head-office tables the master-data load copies into the local database
// (TDM::Loc_Loadf0000 ... TDM::LOC_loadF0051), described as data: one routine,
// RunLocalCopy, copies any of them.
//
// A copy reads its rows at the head office first and then, in one local
// transaction, either replaces the whole local table (full) or merges the rows
// by the table's key (incremental: update in place, else append). A failed
// read or store leaves the local table as it was.
class TDM;

enum class TCopyPattern {
    Full,                // replaced in full at every load
    FullOrIncremental,   // in full while no download date is recorded, else merged
};

// Parameters a copy passes to the head office, besides @A_date (given to
// every FullOrIncremental copy: empty in full, TDM::DOWNDT when merging).
enum TCopyParams : unsigned {
    kCopyCompany = 1,   // @A_CMCD
    kCopyStore = 2,     // @A_BUUT
    kCopyTerminal = 4,  // @A_POID
};

struct TLocalCopy {
    const char* logName;      // the log line's prefix "TDM." + logName + " Error:"
    const char* table;        // local table, same name at the head office
    const char* procedure;    // head-office procedure, or nullptr for query
    const char* query;        // head-office free query with :A_ parameters
    unsigned params;          // TCopyParams
    TCopyPattern pattern;
    const char* key;          // merge key, blank-separated, in key order
    const char* company;      // column set from gConfig.CompanyCode, or nullptr
    const char* store;        // column set from gConfig.StoreCode, or nullptr
    const char* columns;      // copied from the received column of the same name
    bool customers;           // logs the download date and the counts of the copy
};

extern const TLocalCopy kCopyF0000;
extern const TLocalCopy kCopyF0008;
extern const TLocalCopy kCopyF0051;
extern const TLocalCopy kCopyF0100;
extern const TLocalCopy kCopyF0110;
extern const TLocalCopy kCopyF0170;
extern const TLocalCopy kCopyF0180;
extern const TLocalCopy kCopyF0250;
extern const TLocalCopy kCopyF4400;

// Copies one table on dm's head-office channel and local connection, showing
// its progress on the detail line. Catches every failure: logs it and gives false.
bool RunLocalCopy(TDM& dm, const TLocalCopy& copy);
