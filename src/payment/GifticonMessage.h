#pragma once
// The messages exchanged with the mobile-coupon agent: the fixed-width
// request text (code page 949, one layout for all four requests), the
// "^"-separated answer, and the frame both travel in over the local socket
// (code, cbData, then cbData bytes: the text and its zero byte; the two
// numbers are 32-bit little-endian).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Request codes, as the agent knows them.
enum class TGifticonCode : quint32 {
    Inquiry = 1000,
    Approval = 2000,
    Cancel = 3000,
    NetCancel = 4000,
};

// The values of one request.
struct TGifticonRequest {
    QString serviceId;   // the store's identifier at the coupon service
    QString company;
    QString store;
    QString posId;
    QString coupon;
};

// The request text in code page 949: identifier (trimmed) 6, company and
// store 10, terminal 16, coupon 12, "1", "1", 11 blanks; each value left-
// aligned and padded with blanks. A value wider than its field would move
// every later field, so none is sent: nullopt, with the Korean name of the
// too-wide value in tooWide.
std::optional<QByteArray> BuildGifticonText(const TGifticonRequest& request, QString* tooWide = nullptr);

// One message: the code and the text's bytes without the zero byte.
struct TGifticonMessage {
    quint32 code = 0;
    QByteArray text;
};

// The frame of a message: code, cbData (the text's length + 1), the text and
// its zero byte.
QByteArray FrameGifticonMessage(const TGifticonMessage& message);
// Takes one whole frame off the front of buffer; nullopt while it is
// incomplete. A frame whose cbData is 0 or beyond maxBytes, or whose last
// byte is not zero, is refused: the buffer is emptied and refused is set.
std::optional<TGifticonMessage> TakeGifticonFrame(QByteArray& buffer, bool* refused = nullptr);
inline constexpr quint32 kGifticonMaxBytes = 4096;

// Field n (from 1) of an answer: the text between the (n-1)-th and n-th "^",
// the end counting as a last "^"; a missing field is empty.
QString GifticonField(const QString& answer, int n);

// A number of the coupon service for the log: its first four characters and
// the rest as '*'.
QString MaskedCouponNumber(const QString& number);
