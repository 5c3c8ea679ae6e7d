#pragma once
// The demo store's history as scripts/run starts the stand-in: `days` days of
// sales of the demo terminal, the demo member's purchases, two orders of
// terminal 98 and the demo terminal's settled days. All of it ends with the
// business day before `now`: that day's closing and store close are the demo
// terminal's last rows, so the owner's first opening starts a day of their
// own. Each part is added once (see its own header). Throws
// std::runtime_error when the database fails.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Returns the number of demo sales added.
int AddDemoHistory(QSqlDatabase& db, const QString& proceduresFolder, const QDateTime& now, int days);
