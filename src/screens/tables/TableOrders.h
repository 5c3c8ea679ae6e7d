#pragma once
// What the table map reads and writes of the local open-order tables beside
// the bill's own loads and saves: whether a table is open, its header's guest
// values, its stored payment rows, and the join state of the tables. Each
// throws std::runtime_error on a database failure.
#include <QList>
#include <QString>

class TDM;

bool TableHasOrder(TDM& dm, int floor, int table);

struct TOpenOrderHeader {
    bool found = false;
    int men = 0, women = 0, all = 0;   // CUST_CNT2, CUST_CNT3, CUST_CNT
    QString custType, custYears;
    bool join = false;
    int joinNo = 0;
    QString memberName;
    qint64 billAmount = 0;   // whole won
};
TOpenOrderHeader OpenOrderHeader(TDM& dm, int floor, int table);

// The table has stored payment rows (a part payment is under way).
bool TableHasPayments(TDM& dm, int floor, int table);

// A part of the table's order was already paid as a sale of its own (the
// pop-up's 부분결재): a stored sale of the table carries the time the table
// was opened. Looked up locally and, online, at the head office; when the
// head office cannot answer, the table counts as part-paid.
bool TableHasPartSales(TDM& dm, int floor, int table);

// One table's join as its tile shows it.
struct TTableJoin {
    int floor = 0, table = 0, type = 0;
    bool join = false;
    int joinNo = 0;
};
// Writes the tiles' join state into TBLMST, all in one transaction: a
// changed row takes the tile's state; a joined table without an order gets a
// placeholder header, which goes again when its join is dissolved (and it
// has still no amount, member or guests).
void SaveJoins(TDM& dm, const QList<TTableJoin>& tables);

// The member the bill now names (MBR_PK, MBR_NM, POINT, PREPAY, STOCK of the
// bill header) written into the table's open-order header; nothing when the
// table has no open order.
void SaveTableMember(TDM& dm, int floor, int table);
