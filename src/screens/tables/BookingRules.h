#pragma once
// The rules of the reservation screen that need no screen: when a
// reservation shows in red, the tables text of the picker, and the checks of
// a reservation's details before it is stored.
#include <QDateTime>
#include <QList>
#include <QString>

// A reservation is red from its alarm time (the reserved time minus the lead
// minutes) up to and including its reserved time.
bool BookingInAlarm(const QString& reservedDate, const QString& reservedTime, int leadMinutes,
                    const QDateTime& now);

// One reserved table: floor and table, both counted from 1.
struct TBookedTable {
    int floor = 0, table = 0;
    friend bool operator==(const TBookedTable&, const TBookedTable&) = default;
};

// At most this many tables in one reservation; the text then fits its column.
inline constexpr int kMaxBookedTables = 50;
// The longest tables text: 50 pairs "20\64" and their "|".
inline constexpr int kTablesTextLength = 300;
// Other sizes of a reservation, the same on the screen and in the database.
inline constexpr int kGuestNameBytes = 30;   // code page 949
inline constexpr int kPhoneLength = 11;
inline constexpr int kGuestCountLength = 4;
inline constexpr int kMemoLength = 190;

// "1\3|1\5|2\2"
QString JoinBookedTables(const QList<TBookedTable>& tables);
// The pairs of a tables text, at most kMaxBookedTables; a pair that is not two
// numbers is left out.
QList<TBookedTable> SplitBookedTables(const QString& text);

// The details of a reservation as the staff typed them.
struct TBookingDetails {
    QString name, phone, guests, tables, alarm;
};

// The refusal of a new reservation ("고객명이 없습니다." ...), or empty
// when it may be stored.
QString NewBookingRefusal(const TBookingDetails& d);
// The refusal of a change, or empty.
QString ChangedBookingRefusal(const TBookingDetails& d);
