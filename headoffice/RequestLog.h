#pragma once
// One line per request on stderr: time, user agent, what was asked (a
// procedure's name, "sql" or a site path) and the answer's status. Keys and
// parameter values never reach it.
#include <QString>

void LogRequest(const QString& userAgent, const QString& what, int status);
