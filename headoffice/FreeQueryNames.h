#pragma once
// The names a free query on PostgreSQL may not use. A read-only transaction
// still lets a session take advisory locks, sleep, end or signal other
// sessions, make large objects, run SQL given as text and read the server's
// statistics (every shop's row counts), or build one huge value in memory;
// all of these come by name, so every
// name of the statement, quoted or not, is checked against the list before it
// runs. The statement is read as PostgreSQL reads it (comments, strings,
// dollar quotes, quoted names) with standard_conforming_strings on.
#include <QString>

// Throws FreeQueryRefused (FreeQuery.h) when statement names a function or
// relation outside reading, or a name written with Unicode escapes.
void RefuseNamesOutsideReading(const QString& statement);
