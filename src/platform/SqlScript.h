#pragma once
// Reading SQL text as the PostgreSQL lexer does (a subset SQLite reads the
// same way): 'strings' with '' inside, E'strings' with backslash escapes,
// $tag$ dollar quotes $tag$, "quoted names", -- line comments and nested
// /* block comments */. Only what lies outside all of these counts as code.
#include <QString>
#include <QStringList>

namespace SqlScript {

// The statements of a script, cut at each ';' that is code. Statements that
// hold nothing but blanks and comments are dropped.
QStringList Split(const QString& script);

struct BoundStatement {
    QString text;            // the statement with '?' for each parameter, comments removed
    QStringList parameters;  // the parameter names in order of appearance, as written
};

// Finds the named parameters ":NAME" of one statement (a "::" cast is not
// one) and puts a positional '?' in their place.
BoundStatement Bind(const QString& statement);

} // namespace SqlScript
