#pragma once
// The terminal's serial devices: the ports are members of TCM (uKV_Common.h);
// TCM::InitDevices gives them their defaults, TCM::ComPortsOpen applies the
// settings and opens them, TCM::ComPortsClose closes them.
//
// ComPortsOpen names every port that has a setting and opens the pole display
// (types "1" and "2" only) and the two readers when their names begin "COM".
// The printers' ports are only named here: each print thread opens its own
// port from the setting (PrintSpool.h), as a port belongs to one thread. A
// port that is open keeps its device until it is closed; its rate follows the
// setting at once (an empty rate leaves it as it is). A port that can't be
// opened, or a rate that is no positive number, ends the call there: the
// message goes to the log as it stands and the result is false. Opened ports get DTR and RTS off where the device has
// those lines (a pseudo-terminal has none).
// ComPortsClose closes every port that is open and returns true.
//
// Port settings hold the names the terminals have always used ("COM1",
// "LPT1"). DevicePathOfPort turns such a name into the device opened:
//   - the environment variable KV_PORT_<name>, when set and not empty, names
//     the device (KV_PORT_COM3=/dev/ttyUSB0; tests point a name at a
//     pseudo-terminal this way);
//   - otherwise "COMn" is /dev/ttyS<n-1> and "LPTn" is /dev/usb/lp<n-1>;
//   - any other name is taken as it stands.
// A port component carries the device (QSerialPort::setPortName(device)).
//
// The readers are keyboard wedges: what the barcode reader, the card reader
// and the receipt printer's port send is typed into the focused window
// (SimulateKey.h), byte by byte. A byte types only when it is a digit, a
// capital letter, a blank, "=" (as the "=+" key), CR (Enter) or Tab. Any other
// byte types nothing: the card track sentinels ";" and "?" among them, and the
// bytes whose value is the virtual key of a command key ("-" is Insert, "."
// Delete, "p" F1, "a" the pad's 1), which a reader must never press.
#include <QString>

class QSerialPort;

QString DevicePathOfPort(const QString& portName);

// The rate a baud-rate setting names; an empty setting gives fallback. Throws
// std::runtime_error (portName + ": invalid baud rate ...") for text that is
// no positive number.
qint32 BaudRateSetting(const QString& portName, const QString& baudRate, qint32 fallback = 9600);

// The receive handlers (all three alike): everything that has arrived on
// Sender is read and typed. The receipt printer's port belongs to its print
// thread, which calls its handler: the bytes are typed on the interface thread.
void com_Print_ReceiptRxChar(QSerialPort& Sender);
void com_Barcode_ReaderRxChar(QSerialPort& Sender);
void com_Card_ReaderRxChar(QSerialPort& Sender);
