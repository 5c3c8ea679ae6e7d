// TCM: identities of sale lines and card-network messages, masking of customer
// numbers for printing, and card track data split into a plain card number and
// an enciphered rest.
#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/CardMask.h"
#include "platform/Cipher.h"
#include "platform/ClockGeneration.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"


#include <algorithm>
#include <exception>
#include <mutex>

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

QString MarkCustInfoText(const QString& aStr)
{
    QString s = aStr;
    s.remove(u'-');
    const qsizetype eq = s.indexOf(u'=');
    if (eq >= 0)
        s.truncate(eq);

    const qsizetype len = s.size();
    if (len == 9 || len == 11 || (len == 10 && s.startsWith(u'0'))) {
        const QString phone = PrintPhone(s);
        return phone.left(phone.size() - 4) + "****";
    }
    if (len == 10)
        return s.left(3) + "-" + s.mid(3, 2) + "-" + s.mid(5, 5);
    if (len == 13)
        return s.left(6) + "*******";
    // 15 to 18: the last group is all from the 13th character (at most six).
    if (len >= 15 && len <= 18)
        return s.left(4) + "-" + s.mid(4, 4) + "-****-" + s.mid(12);
    return s.left(std::max<qsizetype>(len - 4, 0)) + "****";
}

} // namespace

int TCM::GetItemIdx()
{
    try {
        // Two calls in a row on one terminal must differ: a call within the
        // same millisecond as the last one (or just behind it) takes the
        // millisecond after the last one given. A clock installed anew
        // forgets the last one.
        static std::mutex lastMutex;
        static int lastMs = -1;
        static int lastGeneration = -1;
        int ms = Clock().now().time().msecsSinceStartOfDay();
        {
            const std::lock_guard lock(lastMutex);
            if (lastGeneration != ClockGeneration()) {
                lastGeneration = ClockGeneration();
                lastMs = -1;
            }
            if (lastMs >= 0 && ms <= lastMs && lastMs - ms < 1000)
                ms = (lastMs + 1) % (24 * 3600 * 1000);
            lastMs = ms;
        }
        const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
        return ((t.hour() * 100 + t.minute()) * 100 + t.second()) * 1000 + t.msec();
    } catch (const std::exception& e) {
        UpdateLog(QString("TCM.GetItemIdx") + e.what());
        return 0;
    }
}

QString TCM::GetMsgIdx()
{
    const QString posId = gConfig.PosID;
    QString idx = posId.isEmpty() ? QStringLiteral("0") : posId.mid(1, 1);
    // The first five digits of the fraction of the day: 86 400 000 ms / 100 000 = 864 ms
    // per step.
    const int msecs = Clock().now().time().msecsSinceStartOfDay();
    idx += QString::number(msecs / 864).rightJustified(5, u'0');
    return (idx + "000000").left(6);
}

QString TCM::MarkCustInfo(const QString& aStr)
{
    return MarkCustInfoText(aStr);
}

QString MarkPaymentNo(const QString& aType, const QString& aCardNo)
{
    if (aCardNo.isEmpty())
        return {};
    if (aType == u"003" || aType == u"012" || aType == u"013")
        return MaskCardNo(aCardNo);
    return MarkCustInfoText(aCardNo);
}

QString TCM::DivideCardNo(const QString& aCardNo, qint8 aOptn)
{
    const qsizetype eq = aCardNo.indexOf(u'=');
    if (eq < 0)
        return aOptn == 1 ? digitsOf(aCardNo) : QString();
    const QString number = digitsOf(aCardNo.left(eq));
    // Of the rest of the track only the expiry date (YYMM) is ever kept, and
    // only enciphered together with the card number, which a later cancel
    // needs while the stored and printed number is masked; the service code
    // and the card's own data are dropped.
    if (aOptn == 2)
        return Encrypt(SystemCipherKey(), number + u'=' + digitsOf(aCardNo.mid(eq + 1)).left(4));
    return number;
}

QString TCM::JoinCardNo(const QString& aCardNo1, const QString& aCardNo2)
{
    // Nothing was kept of the rest of the track: nothing to decipher.
    if (aCardNo2.isEmpty())
        return aCardNo1;
    try {
        const QString rest = Decrypt(SystemCipherKey(), aCardNo2);
        // The enciphered part holds the number itself ("number=YYMM");
        // aCardNo1 may be its masked form.
        const qsizetype eq = rest.indexOf(u'=');
        if (eq >= 0) {
            const QString expiry = rest.mid(eq + 1);
            return expiry.isEmpty() ? rest.left(eq) : rest;
        }
        return rest.isEmpty() ? aCardNo1 : aCardNo1 + "=" + rest;
    } catch (const std::exception& e) {
        // The message names no card data.
        UpdateLog(QString("TCM.JoinCardNo Error:") + e.what());
        return QString();
    }
}
