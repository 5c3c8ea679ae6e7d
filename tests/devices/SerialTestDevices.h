#pragma once
// Devices for the serial-port tests: a pseudo-terminal stands in for a
// printer or reader (the port opens its slave, the test reads and writes its
// master), and a port name is pointed at a device through KV_PORT_<name>.
#include <QByteArray>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

class Pty {
public:
    Pty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            slave_ = QString::fromLocal8Bit(ptsname(master_));
            // Held open by the test, so that what a port wrote before it
            // closed stays readable.
            holder_ = ::open(slave_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (holder_ >= 0) {
                termios t{};
                tcgetattr(holder_, &t);
                cfmakeraw(&t);
                tcsetattr(holder_, TCSANOW, &t);
            }
        }
    }
    ~Pty()
    {
        if (holder_ >= 0)
            ::close(holder_);
        if (master_ >= 0)
            ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool valid() const { return !slave_.isEmpty() && holder_ >= 0; }
    const QString& slave() const { return slave_; }
    bool write(const QByteArray& bytes) const
    {
        return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // What the port wrote and the test has not read yet.
    QByteArray readAvailable()
    {
        QByteArray bytes;
        char chunk[4096];
        for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, n);
        received_ += bytes;
        return bytes;
    }
    // Everything read so far, after reading until it holds at least size
    // bytes or the deadline has passed.
    const QByteArray& readAtLeast(qsizetype size, int timeoutMs = 10000)
    {
        (void)QTest::qWaitFor(
            [&] {
                readAvailable();
                return received_.size() >= size;
            },
            timeoutMs);
        return received_;
    }
    const QByteArray& received() const { return received_; }
    // The line settings the port gave the device.
    termios settings() const
    {
        termios t{};
        const int fd = ::open(slave_.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            tcgetattr(fd, &t);
            ::close(fd);
        }
        return t;
    }

private:
    int master_ = -1;
    int holder_ = -1;
    QString slave_;
    QByteArray received_;
};

// Points a port name at a device for one test.
class PortAssignment {
public:
    PortAssignment(const QString& portName, const QString& device) : variable_(("KV_PORT_" + portName).toLatin1())
    {
        qputenv(variable_.constData(), device.toLocal8Bit());
    }
    ~PortAssignment() { qunsetenv(variable_.constData()); }
    PortAssignment(const PortAssignment&) = delete;
    PortAssignment& operator=(const PortAssignment&) = delete;

private:
    QByteArray variable_;
};
