// TCM: the serial ports of the terminal's devices and the readers' key wedge.
#include "devices/SerialDevices.h"

#include "config/MyConfig.h"
#include "platform/Log.h"
#include "devices/SimulateKey.h"
#include "platform/uKV_Common.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSerialPort>

#include <stdexcept>
#include <vector>

namespace {

// 187 is BBh, which KeyOf (SimulateKey.cpp) turns into "=". The character's own code, 3Dh, has no
// key there and would type nothing.
constexpr quint8 kVkOemPlus = 187;

// InitDevices and ComPortsClose both walk this list, so a port left out of it gets neither the
// line defaults nor the closing. The pointers lead into cm and are good only while it lives.
std::vector<QSerialPort*> AllPorts(TCM& cm)
{
    std::vector<QSerialPort*> ports{&cm.com_Print_Receipt, &cm.com_VFD, &cm.com_Barcode_Reader, &cm.com_Card_Reader};
    for (QSerialPort& port : cm.com_Print_C)
        ports.push_back(&port);
    return ports;
}

// The virtual key a reader's byte types; 0 for none (see SerialDevices.h).
quint8 ReaderKey(char byte)
{
    const auto c = quint8(byte);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '\r' || c == '\t')
        return c;
    // The 0 returned for other bytes makes TypeBytes pass over them: "12;A" types 1, 2 and A.
    return c == '=' ? kVkOemPlus : 0;
}

void TypeBytes(const QByteArray& bytes)
{
    for (char byte : bytes)
        if (const quint8 vk = ReaderKey(byte))
            SimulateKey(vk);
}

// Types at once on the calling thread, so it suits the readers, whose signals InitDevices connects
// directly; the receipt printer's handler has to queue its typing instead.
void TypeReceived(QSerialPort& Sender)
{
    TypeBytes(Sender.readAll());
}

void SetPort(QSerialPort& port, const QString& name, const QString& baudRate)
{
    // The name is set only while the port is closed, but the rate below is applied to an open port
    // too.
    if (!port.isOpen())
        port.setPortName(DevicePathOfPort(name));
    if (baudRate.trimmed().isEmpty())
        return;
    // The exception leaves through ComPortsOpen, which logs it and skips the ports that come
    // after.
    if (!port.setBaudRate(BaudRateSetting(name, baudRate, port.baudRate())))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(name, port.errorString()).toStdString());
}

void OpenComPort(QSerialPort& port, const QString& name)
{
    // The test is on the setting's name, not on the device it maps to: "COM3" opens whatever its
    // variable assigns, while "/dev/ttyUSB0" written as the setting is not opened. A port already
    // open is left alone, so ComPortsOpen can be called again without closing first.
    if (!name.startsWith(QLatin1String("COM")) || port.isOpen())
        return;
    if (!port.open(QIODevice::ReadWrite))
        throw std::runtime_error(QStringLiteral("%1 (%2): %3")
                                     .arg(name, DevicePathOfPort(name), port.errorString())
                                     .toStdString());
    // Refused by a device without modem lines; that is no fault of the port.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    // Drops the error a refused DTR or RTS call leaves behind, so that error() does not report it
    // later.
    port.clearError();
}

}  // namespace

QString DevicePathOfPort(const QString& portName)
{
    const QString assigned = qEnvironmentVariable(("KV_PORT_" + portName).toLocal8Bit().constData());
    if (!assigned.isEmpty())
        return assigned;
    // The match is case-sensitive and takes no leading zero: "com1", "COM0" and "COM01" are
    // returned unchanged as device names.
    static const QRegularExpression numbered(QStringLiteral("^(COM|LPT)([1-9][0-9]*)$"));
    const QRegularExpressionMatch m = numbered.match(portName);
    if (!m.hasMatch())
        return portName;
    // Names count from 1 and devices from 0: "COM1" gives /dev/ttyS0, "LPT2" gives /dev/usb/lp1.
    const int index = m.captured(2).toInt() - 1;
    return (m.captured(1) == QLatin1String("COM") ? QStringLiteral("/dev/ttyS%1") : QStringLiteral("/dev/usb/lp%1"))
        .arg(index);
}

qint32 BaudRateSetting(const QString& portName, const QString& baudRate, qint32 fallback)
{
    if (baudRate.trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const qint32 rate = baudRate.trimmed().toInt(&ok);
    // toInt clears ok for "9600.5", for letters and for a number beyond the int range; "0" and
    // "-1" parse but are refused by the second test.
    if (!ok || rate <= 0)
        throw std::runtime_error(
            QStringLiteral("%1: invalid baud rate \"%2\"").arg(portName, baudRate).toStdString());
    return rate;
}

void com_Print_ReceiptRxChar(QSerialPort& Sender)
{
    const QByteArray bytes = Sender.readAll();
    // The bytes are read on the print thread, and only a copy of them goes to the application
    // object's thread, so the port is not touched there. Without an application object the bytes
    // read are dropped.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [bytes] { TypeBytes(bytes); }, Qt::QueuedConnection);
}

void com_Barcode_ReaderRxChar(QSerialPort& Sender)
{
    TypeReceived(Sender);
}

void com_Card_ReaderRxChar(QSerialPort& Sender)
{
    TypeReceived(Sender);
}

// Belongs before ComPortsOpen: a port with an empty rate setting keeps the 9600 set here, and a
// later call would put the pole display's odd parity back to none.
void TCM::InitDevices()
{
    for (QSerialPort* port : AllPorts(*this)) {
        port->setBaudRate(QSerialPort::Baud9600);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
    }
    QObject::connect(&com_Barcode_Reader, &QIODevice::readyRead,
                     [this] { com_Barcode_ReaderRxChar(com_Barcode_Reader); });
    QObject::connect(&com_Card_Reader, &QIODevice::readyRead, [this] { com_Card_ReaderRxChar(com_Card_Reader); });
}

bool TCM::ComPortsOpen()
{
    // Ports are handled in a fixed order, and an exception does not undo earlier ones: a bad card
    // reader rate leaves the pole display and the barcode reader open.
    const TMyConfig& c = gConfig;
    try {
        const QString receipt = SettingText(c.PeReceiptPort);
        if (!receipt.isEmpty())
            SetPort(com_Print_Receipt, receipt, SettingText(c.PeReceiptBaudrate));
        for (int n = 1; n <= int(com_Print_C.size()); ++n) {
            const QString name = SettingText(c.PeCookeryPort[n - 1]);
            if (!name.isEmpty())
                SetPort(com_Print_C[n - 1], name, SettingText(c.PeCookeryBaudrate[n - 1]));
        }
        const QString vfd = SettingText(c.VFDPort);
        if (c.VFDUse && !vfd.isEmpty()) {
            SetPort(com_VFD, vfd, SettingText(c.VFDBaudrate));
            if (c.VFDType == QLatin1Char('1') || c.VFDType == QLatin1Char('2')) {
                // Set before opening, so the display's line starts with odd parity in place of the
                // default from InitDevices.
                com_VFD.setDataBits(QSerialPort::Data8);
                com_VFD.setStopBits(QSerialPort::OneStop);
                com_VFD.setParity(QSerialPort::OddParity);
                OpenComPort(com_VFD, vfd);
            }
        }
        const QString barcode = SettingText(c.PeBarcodePort);
        if (!barcode.isEmpty()) {
            SetPort(com_Barcode_Reader, barcode, SettingText(c.PeBarcodeBaudrate));
            OpenComPort(com_Barcode_Reader, barcode);
        }
        const QString card = SettingText(c.PeCardPort);
        if (!card.isEmpty()) {
            SetPort(com_Card_Reader, card, SettingText(c.PeCardBauerate));
            OpenComPort(com_Card_Reader, card);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QString::fromStdString(e.what()));
        return false;
    }
}

bool TCM::ComPortsClose()
{
    // Closing keeps each port's name, rate and signal connections. Only after it can SetPort give
    // a port another device.
    for (QSerialPort* port : AllPorts(*this))
        if (port->isOpen())
            port->close();
    return true;
}
