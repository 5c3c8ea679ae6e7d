/*
 * Converts single fields to and from the fixed-width bytes of network records; it holds no state.
 */
#include "payment/VanRecordFields.h"

#include "platform/CodePage.h"

namespace VanRecord {

QByteArray Text(const QString& text, int width)
{
    // The width counts bytes after conversion, so a two-byte character takes two places.
    return CodePage::cutBytes(CodePage::toCp949(text), width).leftJustified(width, ' ');
}

QByteArray Blanks(int width)
{
    return QByteArray(width, ' ');
}

QByteArray Amount(Currency amount, int width)
{
    // 1234.5 in width 9 becomes "000001234".
    return QByteArray::number(amount.truncWon().wholeWon()).rightJustified(width, '0');
}

QString SixCharacterDate(const QString& date)
{
    return date.size() > 6 ? date.mid(2, 6) : date;
}

QString Field(const QByteArray& answer, int position, int width)
{
    // Position 1 is byte 0.
    return CodePage::fromCp949(answer.mid(position - 1, width));
}

int Number(const QString& field)
{
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString Bare(QString field)
{
    return field.remove(u' ');
}

} // namespace VanRecord
