// tavroGifticon: answers the till's coupon requests on a local socket that
// only this user may open. Usage: tavroGifticon [--socket NAME]
#include "GifticonSimulator.h"
#include "payment/GifticonMessage.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>

namespace {

// Returns a pointer into kSimulatedCoupons, or null for an unlisted number, which Answer turns
// into a refusal text.
const TSimulatedCoupon* Find(const QByteArray& number)
{
    for (const TSimulatedCoupon& c : kSimulatedCoupons)
        if (number == c.number)
            return &c;
    return nullptr;
}

// A request of 32 bytes or fewer gives an empty number here, because mid counts from 0 and returns
// nothing past the end.
QByteArray Answer(quint32 code, const QByteArray& request)
{
    // The coupon number: bytes 33 to 44 of the request.
    const QByteArray number = request.mid(32, 12).trimmed();
    const TSimulatedCoupon* coupon = Find(number);
    QString text;
    switch (code) {
    case 1000:
        text = QString::fromUtf8(coupon ? coupon->inquiry : kUnknownCouponAnswer);
        break;
    case 2000:
        // The leading ^ leaves the first field empty, where an approval carries its own.
        text = coupon ? QString::fromUtf8(coupon->approval) : QStringLiteral("^등록되지 않은 쿠폰입니다.");
        break;
    // Both codes reuse the approval's first field with its first character replaced by C:
    // "A123^OK" would give "C123^".
    case 3000:
    case 4000:
        text = coupon ? QStringLiteral("C") + QString::fromUtf8(coupon->approval).section(u'^', 0, 0).mid(1)
                            + QStringLiteral("^")
                      : QStringLiteral("^등록되지 않은 쿠폰입니다.");
        break;
    default:
        text = QStringLiteral("^알 수 없는 요청입니다.");
    }
    return CodePage::toCp949(text);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString name = QStringLiteral("tavroGifticon");
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--socket")); i >= 0 && i + 1 < args.size())
        name = args.at(i + 1);

    QLocalServer server;
    // Must come before listen, which creates the socket with these access rights.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name)) {
        // A socket file left by an agent that ended without closing it.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500))
            return 0;   // one agent is enough
        // Reached only when the probe got no connection within 500 ms; removing a running agent's
        // name would cut it off from new clients.
        QLocalServer::removeServer(name);
        if (!server.listen(name))
            return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        // One signal can stand for several waiting connections, so take them until none is left.
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                // Deferred, because the socket is still emitting the signal that runs this
                // handler.
                socket->deleteLater();
            });
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                *buffer += socket->readAll();
                bool refused = false;
                // A read may bring part of a frame or several, so bytes gather in the connection's
                // buffer and each complete frame is answered in turn.
                while (const std::optional<TGifticonMessage> m = TakeGifticonFrame(*buffer, &refused))
                    socket->write(FrameGifticonMessage({m->code, Answer(m->code, m->text)}));
                // Answers already written are still sent before the socket closes.
                if (refused)
                    socket->disconnectFromServer();
            });
        }
    });
    return app.exec();
}
