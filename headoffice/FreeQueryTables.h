#pragma once
// The shop tables a free query may read, and whose rows it sees: a free query
// reads each table through a view of the same name that holds only the rows
// of the terminal's company, and of its store where the table has a store
// column; columns holding staff or member verifiers are left out. A table not
// listed here (the terminal keys among them) cannot be read at all.
#include <QString>
#include <QStringList>
#include <QVector>

struct FreeQueryTable {
    const char* name;
    const char* companyColumn;   // nullptr: rows of every company (no shop data)
    const char* storeColumn;     // nullptr: rows of every store of the company
    QStringList hiddenColumns;
};

const QVector<FreeQueryTable>& FreeQueryTables();

// "SELECT <columns> FROM <source> WHERE <company> = <company> AND <store> =
// <store>": the view's query. columns: the table's columns as the catalog
// names them (the hidden ones are dropped here); source, company and store are
// SQL text put in as given.
QString FreeQueryViewSelect(const FreeQueryTable& table, const QStringList& columns, const QString& source,
                            const QString& company, const QString& store);
