#pragma once
// The tables the manual transfer screen moves between the head office and
// the local database, described as data: for each download its head-office
// procedure, local table, key and copied columns; for each upload its local
// table and the columns of its batch, in batch order.
#include <QString>
#include <QStringList>
#include <QVector>

// How a received value is assigned to its local column.
enum class TTransferKind { Text, Integer, Float, Boolean, DateTime };

struct TTransferColumn {
    QString name;
    TTransferKind kind = TTransferKind::Text;
};

struct TDownloadTable {
    QString table;          // local table, also the progress label's name
    QString procedure;      // head-office procedure
    bool terminalParam;     // sends @A_POSID besides company, store and dates
    QStringList key;        // looked up before a row is added
    QVector<TTransferColumn> columns;
    bool stamps;            // sets LOCAL_UPDATEDT and LOCAL_UPDATEGBN "0"
    QString logName;        // "TDM." + logName + " Error:"
};

struct TUploadTable {
    QString table;
    QString prefix;         // "SH": the company column is prefix + "CMCD"
    QStringList columns;    // the batch's columns; the last three are the send
                            // date, send time and delete flag
    QStringList dateTimes;  // columns sent as "yyyy-MM-dd hh:mm:ss"
};

// In the screen's order: F4100, F4101, F4102, F4104, F4105, F4600, F6200, F0100.
const QVector<TDownloadTable>& DownloadTables();
const TDownloadTable* FindDownloadTable(const QString& table);
// F4100, F4101, F4102.
const QVector<TUploadTable>& UploadTables();
const TUploadTable* FindUploadTable(const QString& table);
