// The serial ports of TCM and the readers' key wedge, on pseudo-terminals: a
// port name is pointed at a pty's slave through KV_PORT_<name>, the test
// writes the reader's bytes into the master.
#include "devices/SerialDevices.h"

#include "config/MyConfig.h"
#include "devices/SerialTestDevices.h"
#include "devices/SimulateKey.h"
#include "platform/TestLogFile.h"
#include "platform/uKV_Common.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Records the key events it gets while it has the focus.
class KeyRecorder : public QWidget {
public:
    // Both record() and the expected list of EachByteIsAPressAndARelease fill this by position, so
    // the order of the fields must stay in step with them.
    struct Event {
        bool press;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        quint32 virtualKey;
    };
    QList<Event> events;

    // Drops the releases, so a key counts once whether or not its release has arrived by the time
    // a test looks.
    QList<Event> presses() const
    {
        QList<Event> result;
        for (const Event& e : events)
            if (e.press)
                result << e;
        return result;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { record(true, e); }
    void keyReleaseEvent(QKeyEvent* e) override { record(false, e); }

private:
    // Copies the values out, because the event object only lives as long as the handler runs. The
    // base class handler is not called, so the event stays accepted and does not travel on to a
    // parent.
    void record(bool press, QKeyEvent* e)
    {
        events.append({press, e->key(), e->text(), e->modifiers(), e->nativeVirtualKey()});
    }
};

// Asks the terminal device itself, not the QSerialPort object, so it proves that a rate reached
// the line. If the slave cannot be opened, settings() returns zeroed settings, whose speed matches
// none of the rates expected here.
speed_t Speed(const Pty& pty)
{
    const termios t = pty.settings();
    return cfgetospeed(&t);
}

// Key events go to the focused widget of the active window, so a test that types must have this
// return true first. Activation is asynchronous: the two waits run the event loop until the window
// is active and the widget has the focus, and a timeout gives false.
bool Focus(QWidget& w)
{
    w.setFocusPolicy(Qt::StrongFocus);
    w.show();
    w.activateWindow();
    w.setFocus();
    return QTest::qWaitForWindowActive(&w) && QTest::qWaitFor([&] { return w.hasFocus(); });
}

// Tests write freely into the global gConfig. The copy taken in SetUp is put back in TearDown, so
// no setting leaks into the next test, even after a failed ASSERT.
class SerialDevicesTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = gConfig; }
    void TearDown() override { gConfig = saved_; }

    TTestLogFile log_;
    TMyConfig saved_;
};

// --- device names -------------------------------------------------------

TEST_F(SerialDevicesTest, PortNamesMapToDevices)
{
    // The device number is one below the port number: COM12 gives ttyS11 and LPT2 gives lp1. A
    // name that does not fit exactly comes back unchanged: number zero, no number, a leading zero,
    // lower case, or a path that is already a device.
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},      {"COM3", "/dev/ttyS2"},          {"COM12", "/dev/ttyS11"},
        {"LPT1", "/dev/usb/lp0"},    {"LPT2", "/dev/usb/lp1"},        {"COM0", "COM0"},
        {"COM", "COM"},              {"COM01", "COM01"},              {"com1", "com1"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DevicePathOfPort(QString::fromLatin1(c.name)), QString::fromLatin1(c.device)) << c.name;
}

TEST_F(SerialDevicesTest, EnvironmentOverridesOnePortName)
{
    // Sets KV_PORT_COM3 until the end of the test. COM4 has no variable of its own, so it still
    // follows the numbering rule.
    PortAssignment com3("COM3", "/dev/ttyUSB1");
    EXPECT_EQ(DevicePathOfPort("COM3"), "/dev/ttyUSB1");
    EXPECT_EQ(DevicePathOfPort("COM4"), "/dev/ttyS3");
}

// --- defaults, naming without opening -----------------------------------

TEST_F(SerialDevicesTest, PortsStartAt9600EightNoneOneWithoutFlowControl)
{
    TCM cm;
    // Pointers, because a QSerialPort cannot be copied. The kitchen ports are added so that one
    // loop checks them all.
    std::vector<QSerialPort*> ports{&cm.com_Print_Receipt, &cm.com_VFD, &cm.com_Barcode_Reader, &cm.com_Card_Reader};
    for (QSerialPort& p : cm.com_Print_C)
        ports.push_back(&p);
    for (QSerialPort* p : ports) {
        EXPECT_EQ(p->baudRate(), 9600);
        EXPECT_EQ(p->dataBits(), QSerialPort::Data8);
        EXPECT_EQ(p->parity(), QSerialPort::NoParity);
        EXPECT_EQ(p->stopBits(), QSerialPort::OneStop);
        EXPECT_EQ(p->flowControl(), QSerialPort::NoFlowControl);
        EXPECT_FALSE(p->isOpen());
    }
}

TEST_F(SerialDevicesTest, ReceiptPrinterOnLptIsNamedButNotOpened)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("lp0");
    QFile(device).open(QIODevice::WriteOnly);   // there, so only the name keeps it closed
    PortAssignment lpt1("LPT1", device);
    gConfig.PeReceiptPort = "LPT1";
    gConfig.PeReceiptBaudrate = "19200";
    TCM cm;
    EXPECT_TRUE(cm.ComPortsOpen());
    // This device lies outside /dev, so its full path stays as the port name, unlike the ttyS
    // names of the kitchen ports.
    EXPECT_EQ(cm.com_Print_Receipt.portName(), device);
    EXPECT_EQ(cm.com_Print_Receipt.baudRate(), 19200);
    EXPECT_FALSE(cm.com_Print_Receipt.isOpen());
}

TEST_F(SerialDevicesTest, KitchenPortsAreNamedPerPrinterAndNeverOpened)
{
    // A port setting of nothing but spaces counts as unset. Blanking the slots first makes the two
    // set below the only ones that can name a port.
    for (int i = 0; i <= 20; ++i)
        gConfig.PeCookeryPort[i] = "   ";
    // The spaces around the name are ignored: COM5 is found and becomes /dev/ttyS4.
    gConfig.PeCookeryPort[0] = " COM5 ";
    gConfig.PeCookeryBaudrate[0] = "38400";
    gConfig.PeCookeryPort[19] = "COM6";
    gConfig.PeCookeryBaudrate[19] = "4800";
    TCM cm;
    ASSERT_TRUE(cm.ComPortsOpen());
    EXPECT_EQ(cm.com_Print_C[0].portName(), "ttyS4");   // QSerialPort names a device by its path below /dev
    EXPECT_EQ(cm.com_Print_C[0].baudRate(), 38400);
    EXPECT_EQ(cm.com_Print_C[19].portName(), "ttyS5");
    EXPECT_EQ(cm.com_Print_C[19].baudRate(), 4800);
    // Printer numbers start at one and the array at zero, so this walks indexes 1 to 18, the ones
    // between the two configured printers.
    for (int n = 2; n <= 19; ++n)
        EXPECT_TRUE(cm.com_Print_C[n - 1].portName().isEmpty()) << "printer " << n;
    for (const QSerialPort& p : cm.com_Print_C)
        EXPECT_FALSE(p.isOpen());
}

// --- opening ------------------------------------------------------------

TEST_F(SerialDevicesTest, OpensTheComPortsWithTheirRates)
{
    // Declared before the assignments and the TCM, so they are destroyed last: the ports go first,
    // then the variables, then the terminals.
    Pty receipt, display, barcode, card;
    ASSERT_TRUE(receipt.valid() && display.valid() && barcode.valid() && card.valid());
    PortAssignment a("COM1", receipt.slave()), b("COM2", display.slave()), c("COM3", barcode.slave()),
        d("COM4", card.slave());
    gConfig.PeReceiptPort = "COM1";
    gConfig.PeReceiptBaudrate = "115200";
    gConfig.VFDUse = true;
    gConfig.VFDType = QLatin1Char('2');
    gConfig.VFDPort = "COM2";
    gConfig.VFDBaudrate = "2400";
    gConfig.PeBarcodePort = "COM3";
    gConfig.PeBarcodeBaudrate = "57600";
    gConfig.PeCardPort = "COM4";
    gConfig.PeCardBauerate = "19200";

    TCM cm;
    ASSERT_TRUE(cm.ComPortsOpen()) << log_.text().toStdString();
    // The receipt printer's port is its print thread's to open (PrintSpool.h).
    EXPECT_FALSE(cm.com_Print_Receipt.isOpen());
    // Cuts the five characters of "/dev/", so that "/dev/pts/3" is compared as "pts/3".
    EXPECT_EQ(cm.com_Print_Receipt.portName(), receipt.slave().mid(5));   // below /dev/
    EXPECT_EQ(cm.com_Print_Receipt.baudRate(), 115200);
    EXPECT_TRUE(cm.com_VFD.isOpen());
    EXPECT_TRUE(cm.com_Barcode_Reader.isOpen());
    EXPECT_TRUE(cm.com_Card_Reader.isOpen());
    // Checked on the terminal rather than on the component, which would report its rate even if
    // the device had not taken it.
    EXPECT_EQ(Speed(barcode), speed_t(B57600));
    EXPECT_EQ(Speed(card), speed_t(B19200));

    EXPECT_EQ(Speed(display), speed_t(B2400));
    // A pseudo-terminal is always 8 bits without parity: the frame is seen on the component.
    EXPECT_EQ(cm.com_VFD.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(cm.com_VFD.parity(), QSerialPort::OddParity);
    EXPECT_EQ(cm.com_VFD.stopBits(), QSerialPort::OneStop);

    // Called again (the sale screen does), it keeps what is open.
    gConfig.PeBarcodeBaudrate = "9600";
    // The port is open already, yet the changed setting still takes effect: the line goes from
    // 57600 to 9600.
    EXPECT_TRUE(cm.ComPortsOpen());
    EXPECT_TRUE(cm.com_Barcode_Reader.isOpen());
    EXPECT_EQ(Speed(barcode), speed_t(B9600));

    EXPECT_TRUE(cm.ComPortsClose());
    EXPECT_FALSE(cm.com_Print_Receipt.isOpen());
    EXPECT_FALSE(cm.com_VFD.isOpen());
    EXPECT_FALSE(cm.com_Barcode_Reader.isOpen());
    EXPECT_FALSE(cm.com_Card_Reader.isOpen());
    // Covers the whole sequence of opening, calling again and closing: none of it may leave a line
    // in the log.
    EXPECT_TRUE(log_.text().isEmpty());
}

// With the defaults alone the kitchen printers' ports hold the unset
// character: they name no port and stop nothing, so the devices that are set
// open.
TEST_F(SerialDevicesTest, WithTheDefaultsAloneTheDevicesThatAreSetOpen)
{
    Pty display, barcode, card;
    ASSERT_TRUE(display.valid() && barcode.valid() && card.valid());
    PortAssignment b("COM2", display.slave()), c("COM3", barcode.slave()), d("COM4", card.slave());
    SetConfigDefaults(gConfig, QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    // Pins what the test depends on: the unset value is a string of one null character. It is
    // neither empty nor made of spaces, so it is a different case from the blanks in the kitchen
    // test above.
    ASSERT_EQ(gConfig.PeCookeryPort[1], QString(QChar(0)));
    gConfig.VFDUse = true;
    gConfig.VFDType = QLatin1Char('1');
    gConfig.VFDPort = "COM2";
    gConfig.PeBarcodePort = "COM3";
    gConfig.PeCardPort = "COM4";

    TCM cm;
    ASSERT_TRUE(cm.ComPortsOpen()) << log_.text().toStdString();
    EXPECT_TRUE(cm.com_VFD.isOpen());
    EXPECT_TRUE(cm.com_Barcode_Reader.isOpen());
    EXPECT_TRUE(cm.com_Card_Reader.isOpen());
    for (const QSerialPort& kitchen : cm.com_Print_C)
        EXPECT_TRUE(kitchen.portName().isEmpty());
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();

    // One kitchen printer set, its rate left unset: named at the usual rate.
    gConfig.PeCookeryPort[4] = "COM9";
    // The same TCM picks up the new setting while its other ports are open. Index 4 of the
    // settings belongs to index 4 of the ports, and COM9 becomes ttyS8.
    ASSERT_TRUE(cm.ComPortsOpen()) << log_.text().toStdString();
    EXPECT_EQ(cm.com_Print_C[4].portName(), "ttyS8");
    EXPECT_EQ(cm.com_Print_C[4].baudRate(), 9600);
    EXPECT_TRUE(cm.ComPortsClose());
}

TEST_F(SerialDevicesTest, PoleDisplayOpensOnlyForTypesOneAndTwo)
{
    Pty pty;
    ASSERT_TRUE(pty.valid());
    PortAssignment com2("COM2", pty.slave());
    gConfig.VFDPort = "COM2";
    gConfig.VFDBaudrate = "9600";
    // Both conditions must hold: the last row has a type that would open, but the display is
    // switched off.
    const struct {
        bool use;
        QChar type;
        bool opened;
    } cases[] = {{true, '1', true}, {true, '2', true}, {true, '0', false}, {true, '3', false}, {false, '1', false}};
    for (const auto& c : cases) {
        gConfig.VFDUse = c.use;
        gConfig.VFDType = c.type;
        // A new TCM for each row, so that an open port or a parity left by the row before cannot
        // decide the result.
        TCM cm;
        // A display that is left closed on purpose is no failure, so the call succeeds in every
        // row.
        EXPECT_TRUE(cm.ComPortsOpen());
        EXPECT_EQ(cm.com_VFD.isOpen(), c.opened) << c.use << " " << c.type.toLatin1();
        // Odd parity is set only on the way to opening. A display that is skipped keeps the parity
        // it was constructed with.
        EXPECT_EQ(cm.com_VFD.parity(), c.opened ? QSerialPort::OddParity : QSerialPort::NoParity);
    }
}

TEST_F(SerialDevicesTest, APortThatCannotOpenStopsTheRest)
{
    QTemporaryDir dir;
    Pty barcode, card;
    ASSERT_TRUE(barcode.valid() && card.valid());
    const QString missing = dir.filePath("missing");
    // Held in an optional so that it can be ended and replaced halfway through the test; a
    // PortAssignment itself cannot be copied or assigned.
    auto com3 = std::make_optional<PortAssignment>("COM3", missing);
    PortAssignment com4("COM4", card.slave());
    gConfig.PeBarcodePort = "COM3";
    gConfig.PeBarcodeBaudrate = "9600";
    gConfig.PeCardPort = "COM4";
    gConfig.PeCardBauerate = "9600";

    TCM cm;
    EXPECT_FALSE(cm.ComPortsOpen());
    EXPECT_FALSE(cm.com_Barcode_Reader.isOpen());
    EXPECT_FALSE(cm.com_Card_Reader.isOpen());
    // The barcode reader comes before the card reader, and its failure ends the call. The empty
    // name shows that the card reader was not even set up, rather than tried and failed.
    EXPECT_TRUE(cm.com_Card_Reader.portName().isEmpty());   // never reached
    const QString line = log_.text();
    // The line gives the configured name and the device behind it. The reason after the colon is
    // system text, so only the part before it is compared.
    EXPECT_TRUE(line.contains("]  COM3 (" + missing + "): ")) << line.toStdString();
    EXPECT_EQ(line.count('\n'), 1);

    // Once the device is there, the next call opens both.
    com3.reset();
    // The old assignment has to be gone by now: its destructor unsets the same variable, and run
    // later it would wipe out the new value.
    com3.emplace("COM3", barcode.slave());
    EXPECT_TRUE(cm.ComPortsOpen());
    EXPECT_TRUE(cm.com_Barcode_Reader.isOpen());
    EXPECT_TRUE(cm.com_Card_Reader.isOpen());
}

TEST_F(SerialDevicesTest, AMalformedRateStopsTheCall)
{
    Pty pty;
    ASSERT_TRUE(pty.valid());
    PortAssignment com3("COM3", pty.slave());
    gConfig.PeReceiptPort = "LPT1";
    gConfig.PeReceiptBaudrate = "";   // empty: the rate stays
    gConfig.PeBarcodePort = "COM3";
    gConfig.PeBarcodeBaudrate = "fast";
    TCM cm;
    // A rate that is not a number fails the call before the port is opened, although the device is
    // there and could be opened.
    EXPECT_FALSE(cm.ComPortsOpen());
    EXPECT_EQ(cm.com_Print_Receipt.baudRate(), 9600);
    EXPECT_FALSE(cm.com_Barcode_Reader.isOpen());
    EXPECT_TRUE(log_.text().contains("COM3: invalid baud rate \"fast\"")) << log_.text().toStdString();
}

// --- the key wedge ------------------------------------------------------

class KeyWedgeTest : public SerialDevicesTest {
protected:
    // The base goes first, so that the saved configuration is the untouched one. The assignment
    // must exist before ComPortsOpen, which looks up the device of COM3. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override
    {
        SerialDevicesTest::SetUp();
        ASSERT_TRUE(pty_.valid());
        assignment_ = std::make_unique<PortAssignment>("COM3", pty_.slave());
        gConfig.PeBarcodePort = "COM3";
        gConfig.PeBarcodeBaudrate = "9600";
        ASSERT_TRUE(cm_.ComPortsOpen()) << log_.text().toStdString();
        ASSERT_TRUE(cm_.com_Barcode_Reader.isOpen());
    }

    // Sends bytes from the reader and waits until `done` holds.
    bool Read(const QByteArray& bytes, const std::function<bool()>& done)
    {
        // The wait also does the work: it runs the event loop in which the port reads its bytes
        // and the keys are delivered. If the write fails, the wait is skipped and the result is
        // false.
        return pty_.write(bytes) && QTest::qWaitFor(done, 5000);
    }

    // Members are destroyed in reverse order, so the TCM closes its port before the variable and
    // the terminal behind it disappear. Keep cm_ last.
    Pty pty_;
    std::unique_ptr<PortAssignment> assignment_;
    TCM cm_;
};

TEST_F(KeyWedgeTest, BarcodeArrivesAsDigitsAndEnter)
{
    QLineEdit edit;
    ASSERT_TRUE(Focus(edit));
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    // The carriage return is sent last and keys keep the order of the bytes, so once Enter has
    // arrived the digits are complete.
    ASSERT_TRUE(Read("8801234567893\r", [&] { return enter.count() > 0; }));
    EXPECT_EQ(edit.text(), "8801234567893");
    EXPECT_EQ(enter.count(), 1);
}

TEST_F(KeyWedgeTest, CardTrackArrivesWithoutItsSentinels)
{
    QLineEdit edit;
    ASSERT_TRUE(Focus(edit));
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    // The leading ';' and the '?' before the return type nothing, while the '=' in the middle of
    // the track is kept.
    ASSERT_TRUE(Read(";9410123456789012=2512101?\r", [&] { return enter.count() > 0; }));
    EXPECT_EQ(edit.text(), "9410123456789012=2512101");
}

TEST_F(KeyWedgeTest, EachByteIsAPressAndARelease)
{
    KeyRecorder recorder;
    ASSERT_TRUE(Focus(recorder));
    // Four bytes, each giving a press and a release, make eight events.
    ASSERT_TRUE(Read("7A=\r", [&] { return recorder.events.size() >= 8; }));
    using E = KeyRecorder::Event;
    // The virtual key equals the byte for '7', 'A' and the return. Only '=' differs: its byte is
    // 0x3D, but the event carries 187.
    const QList<E> expected = {
        {true, Qt::Key_7, "7", Qt::NoModifier, '7'},          {false, Qt::Key_7, "7", Qt::NoModifier, '7'},
        {true, Qt::Key_A, "A", Qt::NoModifier, 'A'},          {false, Qt::Key_A, "A", Qt::NoModifier, 'A'},
        {true, Qt::Key_Equal, "=", Qt::NoModifier, 187},      {false, Qt::Key_Equal, "=", Qt::NoModifier, 187},
        {true, Qt::Key_Return, "\r", Qt::NoModifier, 0x0D},   {false, Qt::Key_Return, "\r", Qt::NoModifier, 0x0D},
    };
    // Fatal on purpose, since the loop below indexes both lists by the same position.
    ASSERT_EQ(recorder.events.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.events[i].press, expected[i].press);
        EXPECT_EQ(recorder.events[i].key, expected[i].key);
        EXPECT_EQ(recorder.events[i].text, expected[i].text);
        EXPECT_EQ(recorder.events[i].modifiers, expected[i].modifiers);
        EXPECT_EQ(recorder.events[i].virtualKey, expected[i].virtualKey);
    }
}

TEST_F(KeyWedgeTest, BytesOfCommandKeysTypeNothing)
{
    KeyRecorder recorder;
    ASSERT_TRUE(Focus(recorder));
    // Each of these bytes is the virtual key of another key (Insert, Delete,
    // Left, the pad's digits, F1, Escape, Backspace) or of none at all.
    ASSERT_TRUE(Read(QByteArray("-.%&'(apj;?\x1b\x08\n\xbb\xb0") + "1", [&] {
        return !recorder.events.isEmpty();
    }));
    // The '1' sent last marks the end: bytes are handled in order, so a key typed by an earlier
    // byte would be in the list before it. Presses are counted because the release of '1' may
    // still be on its way.
    ASSERT_EQ(recorder.presses().size(), 1);
    EXPECT_EQ(recorder.presses()[0].key, Qt::Key_1);
}

// The receipt printer's port types too, through its print thread (PrintSpool_test).
TEST_F(KeyWedgeTest, CardReaderTypesToo)
{
    Pty card;
    ASSERT_TRUE(card.valid());
    PortAssignment com4("COM4", card.slave());
    gConfig.PeCardPort = "COM4";
    gConfig.PeCardBauerate = "9600";
    // The barcode port stays open from SetUp; this second call adds the card reader to it.
    ASSERT_TRUE(cm_.ComPortsOpen());
    QLineEdit edit;
    ASSERT_TRUE(Focus(edit));
    // Waits for "12" before the other reader writes, because nothing orders the bytes of two
    // separate ports.
    ASSERT_TRUE(card.write("12") && QTest::qWaitFor([&] { return edit.text() == "12"; }, 5000));
    ASSERT_TRUE(pty_.write("3") && QTest::qWaitFor([&] { return edit.text() == "123"; }, 5000));
}

TEST_F(KeyWedgeTest, NothingIsTypedWithoutAFocusedWindow)
{
    QLineEdit edit;
    ASSERT_TRUE(Focus(edit));
    edit.close();
    // Closing takes effect through the event loop. Without this wait the bytes could still find
    // the old window focused.
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }));
    ASSERT_TRUE(pty_.write("123"));
    QTest::qWait(100);   // read and dropped meanwhile

    QLineEdit next;
    ASSERT_TRUE(Focus(next));
    ASSERT_TRUE(Read("4", [&] { return !next.text().isEmpty(); }));
    // Had the earlier bytes been kept instead of dropped, this window would show "1234".
    EXPECT_EQ(next.text(), "4");
    EXPECT_TRUE(edit.text().isEmpty());
}

// --- virtual keys -------------------------------------------------------

TEST(SimulateKey, VirtualKeysBecomeTheirKeys)
{
    // The pad's codes give the same key and text as the digit row and differ only in the modifier:
    // 0x69 is Key_9 with "9" and KeypadModifier. Keys such as Left, Delete and F1 carry no text.
    // The function keys run on from 0x70, so 0x87, 23 further, is F24.
    const struct {
        quint8 vk;
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {'0', Qt::Key_0, "0", Qt::NoModifier},           {'9', Qt::Key_9, "9", Qt::NoModifier},
        {'Z', Qt::Key_Z, "Z", Qt::NoModifier},           {0x08, Qt::Key_Backspace, "\b", Qt::NoModifier},
        {0x09, Qt::Key_Tab, "\t", Qt::NoModifier},       {0x0D, Qt::Key_Return, "\r", Qt::NoModifier},
        {0x1B, Qt::Key_Escape, "\x1b", Qt::NoModifier},  {0x20, Qt::Key_Space, " ", Qt::NoModifier},
        {0x25, Qt::Key_Left, "", Qt::NoModifier},        {0x2E, Qt::Key_Delete, "", Qt::NoModifier},
        {0x60, Qt::Key_0, "0", Qt::KeypadModifier},      {0x69, Qt::Key_9, "9", Qt::KeypadModifier},
        {0x6E, Qt::Key_Period, ".", Qt::KeypadModifier}, {0x70, Qt::Key_F1, "", Qt::NoModifier},
        {0x87, Qt::Key_F24, "", Qt::NoModifier},         {187, Qt::Key_Equal, "=", Qt::NoModifier},
        {0xBD, Qt::Key_Minus, "-", Qt::NoModifier},
    };
    KeyRecorder recorder;
    ASSERT_TRUE(Focus(recorder));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.vk));
        // Needed for the count below, which expects exactly the press and release of this row.
        recorder.events.clear();
        SimulateKey(c.vk);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.events.size() == 2; }, 5000));
        for (const KeyRecorder::Event& e : recorder.events) {
            EXPECT_EQ(e.key, c.key);
            EXPECT_EQ(e.text, QString::fromLatin1(c.text));
            EXPECT_EQ(e.modifiers, c.modifiers);
            // The original code survives the mapping: 0x60 arrives as Key_0 but still reports
            // 0x60, so the pad's zero can be told from '0'.
            EXPECT_EQ(e.virtualKey, c.vk);
        }
        EXPECT_TRUE(recorder.events[0].press);
        EXPECT_FALSE(recorder.events[1].press);
    }
}

TEST(SimulateKey, CodesWithoutAKeyTypeNothing)
{
    KeyRecorder recorder;
    ASSERT_TRUE(Focus(recorder));
    for (quint8 vk : {quint8(0x00), quint8(0x10), quint8(0x3B), quint8(0x3F), quint8(0x5B), quint8(0xFF)})
        SimulateKey(vk);
    // Sends a press without a release and serves as the end mark: if it is the first and only
    // event, the codes before it typed nothing.
    SimulateKeyDown('5');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.events.isEmpty(); }, 5000));
    // Leaves time for a stray release or a late key to show up before the events are counted.
    QTest::qWait(20);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].key, Qt::Key_5);
    EXPECT_TRUE(recorder.events[0].press);
}

}  // namespace
