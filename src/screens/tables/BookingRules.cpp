/*
 * Works out whether a reservation is in its alarm span, turns table lists into text and back, and
 * picks the message that refuses a reservation. The functions keep no state. Both refusal
 * functions start with the same check of the name's length and return the first message that
 * applies, or an empty text.
 */
#include "screens/tables/BookingRules.h"

#include "platform/CodePage.h"

#include <QStringList>

bool BookingInAlarm(const QString& reservedDate, const QString& reservedTime, int leadMinutes, const QDateTime& now)
{
    const QDateTime reserved = QDateTime::fromString(reservedDate + reservedTime, QStringLiteral("yyyyMMddhhmmss"));
    if (!reserved.isValid())
        return false;
    const QString format = QStringLiteral("yyyyMMddhhmmss");
    const QString at = now.toString(format);
    // Fixed-width stamps sort as text in time order. Cutting now to whole seconds keeps the last
    // second inside: 18:00:00 with 30 minutes runs from 17:30:00 through 18:00:00.999.
    return reserved.addSecs(-60LL * leadMinutes).toString(format) <= at && reserved.toString(format) >= at;
}

QString JoinBookedTables(const QList<TBookedTable>& tables)
{
    QStringList pairs;
    for (const TBookedTable& t : tables)
        pairs << QString::number(t.floor) + u'\\' + QString::number(t.table);
    return pairs.join(u'|');
}

QList<TBookedTable> SplitBookedTables(const QString& text)
{
    QList<TBookedTable> tables;
    const QStringList pairs = text.split(u'|', Qt::SkipEmptyParts);
    // The cap counts the pairs looked at, so a malformed pair also uses up one of the 50 places.
    for (int k = 0; k < pairs.size() && k < kMaxBookedTables; ++k) {
        const QStringList parts = pairs[k].split(u'\\');
        bool floorOk = false, tableOk = false;
        const int floor = parts.value(0).toInt(&floorOk);
        // tableOk stays false unless there are exactly two parts, so "1" and "1\3\5" are both
        // dropped.
        const int table = parts.size() == 2 ? parts[1].toInt(&tableOk) : 0;
        if (floorOk && tableOk)
            tables << TBookedTable{floor, table};
    }
    return tables;
}

namespace {

QString NameRefusal(const QString& name)
{
    // The limit is in bytes: at two per Hangul syllable, 15 syllables pass and 16 are refused.
    if (CodePage::byteLength(name) > kGuestNameBytes)
        return QStringLiteral("고객명이 30자 이상 초과하였습니다");
    return {};
}

} // namespace

QString NewBookingRefusal(const TBookingDetails& d)
{
    if (QString refusal = NameRefusal(d.name); !refusal.isEmpty())
        return refusal;
    if (d.name.trimmed().isEmpty())
        return QStringLiteral("고객명이 없습니다.");
    if (d.phone.trimmed().isEmpty())
        return QStringLiteral("연락처가 없습니다");
    if (d.guests.trimmed().isEmpty())
        return QStringLiteral("인원수가 없습니다");
    if (d.tables.trimmed().isEmpty())
        return QStringLiteral("테이블 번호가 없습니다");
    if (d.alarm.trimmed().isEmpty())
        return QStringLiteral("예약 알람이 없습니다");
    return {};
}

QString ChangedBookingRefusal(const TBookingDetails& d)
{
    if (QString refusal = NameRefusal(d.name); !refusal.isEmpty())
        return refusal;
    // An empty name is taken to mean that no reservation was chosen, so the message asks for a
    // selection.
    if (d.name.trimmed().isEmpty())
        return QStringLiteral("수정할 데이터를 선택해 주세요.");
    if (d.phone.trimmed().isEmpty())
        return QStringLiteral("데이터가 없습니다");
    return {};
}
