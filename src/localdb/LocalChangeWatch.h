#pragma once
// Whether the local database was written between two moments, by this
// connection or by any other (another terminal sharing the file). Only SQLite
// can tell: on other engines every watch answers "written", so that work
// skipped on "unwritten" is never skipped there.
#include <QSqlDatabase>

class TLocalChangeWatch {
public:
    // The first moment: now.
    explicit TLocalChangeWatch(QSqlDatabase db);
    // True when nothing was written since the first moment; false too when
    // the database cannot say.
    bool Unwritten() const;

private:
    struct Mark {
        long long ownChanges = -1;   // rows this connection changed
        long long dataVersion = -1;  // moves when another connection commits
    };
    Mark now() const;
    QSqlDatabase db_;
    Mark first_;
};
