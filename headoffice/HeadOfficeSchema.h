#pragma once
// The head office's tables and demo data come from the files "NNNN_name.sql"
// of the schema folder. Each file is applied once, in name order, all its
// statements in one transaction together with the record of its name in
// HO_SCHEMA, so a second start applies nothing twice. To change what an
// applied file made, add a new file (ALTER TABLE, UPDATE ...); an applied file
// is never run again. The settlement days' marking triggers (SettleDays.h)
// are installed after the files.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Applies the files not yet applied; returns their names. Throws
// std::runtime_error (ProcedureError for a failing statement) and leaves the
// failing file unapplied.
QStringList ApplySchema(QSqlDatabase& db, const QString& schemaFolder);
