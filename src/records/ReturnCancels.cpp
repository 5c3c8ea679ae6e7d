#include "records/ReturnCancels.h"

#include "records/SaleBatchReceiver.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression& Entry()
{
    static const QRegularExpression entry(QStringLiteral("^([1-9][0-9]{0,5}):([0-9A-Za-z]{1,20}):([0-9]{0,14})$"));
    return entry;
}

} // namespace

QString CancelledApprovalsText(const TCancelledApprovals& cancels)
{
    QStringList parts;
    for (const TCancelledApproval& c : cancels) {
        const QString part = QStringLiteral("%1:%2:%3").arg(c.storedSeq).arg(c.approvalNo.trimmed(), c.date.trimmed());
        // A row whose number the procedure would refuse keeps the
        // original's: the return itself must still be stored.
        if (Entry().match(part).hasMatch())
            parts << part;
    }
    return parts.join(u';');
}

TCancelledApprovals ParseCancelledApprovals(const QString& text)
{
    // Only what an approval number and date are made of reaches the rows.
    TCancelledApprovals cancels;
    if (text.isEmpty())
        return cancels;
    for (const QString& part : text.split(u';')) {
        const QRegularExpressionMatch m = Entry().match(part);
        if (!m.hasMatch())
            throw SaleBatchError(QStringLiteral("return: \"%1\" is not a cancelled approval").arg(part).toStdString());
        cancels.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3)});
    }
    return cancels;
}
