/*
 * Builds the coupon request text, wraps messages in frames and takes them apart again, and reads
 * or masks single values. TakeGifticonFrame() undoes FrameGifticonMessage() on a buffer the caller
 * keeps between reads, so a frame may arrive in pieces.
 */
#include "payment/GifticonMessage.h"

#include "platform/CodePage.h"

#include <QtEndian>

namespace {

struct TField {
    const char* name;
    QString value;
    int width;
};

} // namespace

std::optional<QByteArray> BuildGifticonText(const TGifticonRequest& request, QString* tooWide)
{
    // The widths are bytes and add up to 6 + 10 + 16 + 12 + 1 + 1 + 11 = 57; the order of the rows
    // is the layout itself.
    const TField fields[] = {
        {"서비스 ID", request.serviceId.trimmed(), 6},
        {"회사/매장 코드", request.company + request.store, 10},
        {"포스 번호", request.posId, 16},
        {"쿠폰번호", request.coupon, 12},
        {"", QStringLiteral("1"), 1},
        {"", QStringLiteral("1"), 1},
        {"", QString(), 11},
    };
    QByteArray text;
    for (const TField& f : fields) {
        const QByteArray bytes = CodePage::toCp949(f.value);
        // Measured after the conversion, as a Korean syllable takes two bytes in code page 949.
        if (bytes.size() > f.width) {
            if (tooWide)
                *tooWide = QString::fromUtf8(f.name);
            return std::nullopt;
        }
        text += bytes + QByteArray(f.width - bytes.size(), ' ');
    }
    return text;
}

QByteArray FrameGifticonMessage(const TGifticonMessage& message)
{
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(message.code, frame.data());
    // A 57-byte text gives cbData 58 and a frame of 66 bytes.
    qToLittleEndian<quint32>(quint32(message.text.size() + 1), frame.data() + 4);
    return frame + message.text + '\0';
}

std::optional<TGifticonMessage> TakeGifticonFrame(QByteArray& buffer, bool* refused)
{
    if (refused)
        *refused = false;
    if (buffer.size() < 8)
        return std::nullopt;
    const quint32 code = qFromLittleEndian<quint32>(buffer.constData());
    const quint32 cbData = qFromLittleEndian<quint32>(buffer.constData() + 4);
    // Checked before waiting for the rest, so a bad length cannot keep the reader collecting. It
    // also guarantees at least one byte for data.back() below.
    if (cbData == 0 || cbData > kGifticonMaxBytes) {
        buffer.clear();
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    if (quint32(buffer.size()) < 8 + cbData)
        return std::nullopt;
    const QByteArray data = buffer.mid(8, cbData);
    buffer.remove(0, 8 + cbData);
    if (data.back() != '\0') {
        buffer.clear();
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    return TGifticonMessage{code, data.left(data.size() - 1)};
}

QString GifticonField(const QString& answer, int n)
{
    const QStringList fields = answer.split(u'^');
    return n >= 1 && n <= fields.size() ? fields.at(n - 1) : QString();
}

QString MaskedCouponNumber(const QString& number)
{
    // A 12-digit number keeps 4 digits and gets 8 stars; the max() stops the count from going
    // negative for a shorter one.
    return number.left(4) + QString(std::max<qsizetype>(number.size() - 4, 0), u'*');
}
