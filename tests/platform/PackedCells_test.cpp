// The packed cells of a stored in-memory table row: every kind of value comes
// back exactly as it went in, read one by one or all at once.
#include "platform/PackedCells.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Equal in alternative and value; doubles by their bits, text also by nullness,
// date-times also by their kind of time.
void expectSame(const TFieldValue& got, const TFieldValue& want, std::size_t index)
{
    // This helper is called from loops, so the trace names the cell; without it a failure would
    // show just a line in here.
    SCOPED_TRACE(testing::Message() << "cell " << index);
    // Stops at a wrong alternative, because std::get below would throw std::bad_variant_access on
    // it.
    ASSERT_EQ(got.index(), want.index());
    if (const double* d = std::get_if<double>(&want)) {
        // Plain == would reject a correct NaN, which differs from itself, and would let -0.0 come
        // back as 0.0.
        EXPECT_EQ(std::bit_cast<quint64>(std::get<double>(got)), std::bit_cast<quint64>(*d));
    } else if (const QString* s = std::get_if<QString>(&want)) {
        EXPECT_EQ(std::get<QString>(got), *s);
        // Qt finds a null and an empty QString equal, so the comparison above cannot tell
        // QString() from "".
        EXPECT_EQ(std::get<QString>(got).isNull(), s->isNull());
    } else if (const QDateTime* t = std::get_if<QDateTime>(&want)) {
        const QDateTime& g = std::get<QDateTime>(got);
        EXPECT_EQ(g, *t);
        // Two date-times are equal when they mean the same instant: 03:04 at +09:00 equals 18:04
        // UTC of the day before. Kind of time, offset and text are therefore compared on their
        // own.
        EXPECT_EQ(g.timeSpec(), t->timeSpec());
        EXPECT_EQ(g.offsetFromUtc(), t->offsetFromUtc());
        EXPECT_EQ(g.toString(Qt::ISODateWithMs), t->toString(Qt::ISODateWithMs));
    } else {
        EXPECT_EQ(got, want);
    }
}

// Values sit on both sides of limits where a compact form may change: 127 and 128, -128 and -129,
// the 32-bit maximum and one more. Text covers null, empty, Latin-1, Hangul, a character beyond 16
// bits and lengths above 255.
std::vector<TFieldValue> everyKind()
{
    const QDate day(2024, 1, 2);
    // The 678 ms would expose a time cut to whole seconds. The same clock reading is used below as
    // local, UTC, fixed-offset and zoned time.
    const QTime time(3, 4, 5, 678);
    return {
        std::monostate{},
        true,
        false,
        qint64(0),
        qint64(-128),
        qint64(127),
        qint64(128),
        qint64(-129),
        qint64(std::numeric_limits<qint32>::max()),
        qint64(std::numeric_limits<qint32>::min()),
        qint64(std::numeric_limits<qint32>::max()) + 1,
        std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max(),
        Currency(0),
        Currency::fromRaw(-5),
        Currency(4500),
        Currency::fromRaw(std::numeric_limits<qint64>::max()),
        -0.0,
        1.5,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        QString(),
        QStringLiteral(""),
        QStringLiteral("9999"),
        QStringLiteral("Caf\u00e9 \u00ff"),
        QStringLiteral("메뉴 상품 이름 17"),
        QStringLiteral("\U0001F35C ramen"),
        QString(300, QLatin1Char('x')),
        QString(300, QChar(0xAC00)),
        QDateTime(day, time),
        QDateTime(day, time, Qt::UTC),
        QDateTime(day, time, Qt::OffsetFromUTC, 9 * 3600),
        QDateTime(day, time, QTimeZone("Asia/Seoul")),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(),
    };
}

TEST(PackedCells, EveryKindComesBackReadOneByOneAndAllAtOnce)
{
    const std::vector<TFieldValue> cells = everyKind();
    ASSERT_GT(cells.size(), 16u); // reads start from more than one checkpoint
    const TPackedCells packed(cells);
    ASSERT_EQ(packed.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        expectSame(packed[i], cells[i], i);
    const std::vector<TFieldValue> all = packed.Unpack();
    // Asserted before the loop, since a shorter result would be indexed past its end.
    ASSERT_EQ(all.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        expectSame(all[i], cells[i], i);
}

TEST(PackedCells, TextIsReadInPlace)
{
    const std::vector<TFieldValue> cells{QStringLiteral("a"),          QStringLiteral("메뉴 17"), qint64(1),
                                         QString(),                    QStringLiteral(""),        std::monostate{},
                                         QString(300, QChar(0xAC00)), QStringLiteral("Caf\u00e9")};
    const TPackedCells packed(cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const TPackedCells::TextView view = packed.Text(i);
        const QString* text = std::get_if<QString>(&cells[i]);
        const QString got = view.wide ? view.utf16.toString() : QString(view.latin1);
        EXPECT_EQ(got, text ? *text : QString());
        // Cells 2 to 5 compare equal as text, since null equals empty. This line separates them:
        // the number, the null string and the monostate must give a null view, but cell 4, which
        // is "", must not.
        EXPECT_EQ(view.wide ? view.utf16.isNull() : view.latin1.isNull(), !text || text->isNull());
    }
    // Hangul lies outside Latin-1 and needs UTF-16, while the é of cell 7 is U+00E9 and still fits
    // one byte.
    EXPECT_TRUE(packed.Text(1).wide);
    EXPECT_FALSE(packed.Text(7).wide);
}

TEST(PackedCells, EmptyRowAndMoves)
{
    const TPackedCells none(std::vector<TFieldValue>{});
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none.Unpack().empty());
    EXPECT_EQ(TPackedCells().size(), 0u);

    const std::vector<TFieldValue> cells = everyKind();
    TPackedCells first(cells);
    TPackedCells second(std::move(first));
    // Reads the moved-from row on purpose: it must be left empty, not merely in some valid state.
    EXPECT_EQ(first.size(), 0u);
    ASSERT_EQ(second.size(), cells.size());
    // Starts with a cell of its own, so the move assignment has to replace content rather than
    // fill an empty row.
    TPackedCells third({qint64(1)});
    third = std::move(second);
    ASSERT_EQ(third.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        expectSame(third[i], cells[i], i);
}

TEST(PackedCells, DateTimesOutliveTheirSource)
{
    std::vector<TFieldValue> cells{QDateTime(QDate(2024, 5, 6), QTime(7, 8), QTimeZone("Asia/Seoul")),
                                   QStringLiteral("a")};
    const TPackedCells packed(cells);
    // Copied before the clear, which destroys cells[0].
    const TFieldValue want = cells[0];
    cells.clear(); // the packed copy holds its own reference
    expectSame(packed[0], want, 0);
}

} // namespace
