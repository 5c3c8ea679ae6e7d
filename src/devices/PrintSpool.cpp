// TCM: the print threads of the receipt and kitchen printers, and the drawer.
#include "devices/PrintSpool.h"

#include "config/MyConfig.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "devices/SerialDevices.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QMetaObject>
#include <QSerialPort>

#include <stdexcept>

TMyPrintThread* gReceiptThread = nullptr;
// Numbered from 1; an entry stays null when no port is set for that printer.
TBoundedArray<TMyPrintThread*, 1, 20> gCookeryThread;

namespace {

constexpr int kSettleMs = 100;
// A printer that takes nothing for this long is taken as gone.
constexpr int kWriteTimeoutMs = 10000;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// What one copy of a job writes to a serial printer.
QByteArray SerialBytes(const QStringList& elements)
{
    QByteArray bytes;
    for (const QString& element : elements) {
        bytes += CodePage::cutBytes(CodePage::toCp949(element), PrintBytes::kMaxLineBytes);
        // A drawer pulse is a single element and must go out bare. Jobs of lines have at least two
        // here, since StoreCaches appends the feed and the cut.
        if (elements.size() > 1)
            bytes += kCrLf;
    }
    return bytes;
}

// What one copy of a job of lines writes to a parallel printer.
QByteArray ParallelBytes(const QStringList& lines)
{
    QByteArray bytes = QByteArray(PrintBytes::kParallelStart) + kCrLf;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + kCrLf;
    for (int i = 0; i < 4; ++i)
        bytes += kCrLf;
    // The hex escape ends before the i, which is no hex digit: two bytes, 0x1B and the letter.
    return bytes + "\x1bi" + kCrLf;
}

void WriteAll(QSerialPort& port, const QByteArray& bytes)
{
    if (port.write(bytes) != bytes.size())
        throw std::runtime_error(port.errorString().toStdString());
    // write() only fills the port's buffer; the waiting sends it, as no event loop turns
    // meanwhile. The limit holds for each wait, so a long job may take longer in total while bytes
    // keep moving.
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(kWriteTimeoutMs))
            throw std::runtime_error(port.errorString().toStdString());
}

} // namespace

// The prefix test is case-sensitive. Any other name, an empty one included, gives None: such a
// thread takes jobs and discards them unprinted.
TMyPrintThread::TMyPrintThread(const QString& portName, qint32 baudRate, bool AlwaysOn)
    : portName_(portName)
    , baudRate_(baudRate)
    , alwaysOn_(AlwaysOn)
    , output_(portName.startsWith(QLatin1String("LPT"))   ? TOutput::Parallel
              : portName.startsWith(QLatin1String("COM")) ? TOutput::Serial
                                                          : TOutput::None)
{
    // Calls posted to wake_ run in the thread it belongs to, so this is what brings Drain and the
    // port calls onto the print thread.
    wake_.moveToThread(this);
    start(QThread::LowPriority);
}

TMyPrintThread::~TMyPrintThread()
{
    Stop();
}

// Only stores the job; nothing is printed before Start() releases it.
bool TMyPrintThread::Queue(TPrintJob job)
{
    std::lock_guard lock(mutex_);
    if (stopped_) {
        UpdateLog(QStringLiteral("TMyPrintThread.StoreCaches Error: the print thread of \"%1\" has stopped; "
                                 "%2 line(s) not printed")
                      .arg(portName_)
                      .arg(job.lines.size()));
        return false;
    }
    stored_.push_back(std::move(job));
    return true;
}

bool TMyPrintThread::StoreCaches(const QStringList& AStrings)
{
    QStringList lines = AStrings;
    if (output_ != TOutput::Parallel)
        lines << PrintBytes::kFeed << PrintBytes::kCut;
    // The number of copies is fixed here, so a later change of Count leaves stored jobs alone.
    return Queue({TJobKind::Lines, std::move(lines), Count.load()});
}

bool TMyPrintThread::OpenCashBox()
{
    // The serial pulse is carried as the job's text; for a parallel printer PrintToLPT goes by the
    // kind and sends its own pulse instead.
    return Queue({TJobKind::CashBox, {PrintBytes::kSerialPulse}, Count.load()});
}

void TMyPrintThread::Start()
{
    {
        std::lock_guard lock(mutex_);
        if (stored_.empty())
            return;
        // Appended behind jobs released earlier, so printing keeps the order of storing.
        for (TPrintJob& job : stored_)
            released_.push_back(std::move(job));
        stored_.clear();
    }
    QMetaObject::invokeMethod(&wake_, [this] { Drain(); }, Qt::QueuedConnection);
}

int TMyPrintThread::PendingJobs() const
{
    std::lock_guard lock(mutex_);
    // The job being printed is in neither list any more, hence the extra one.
    return int(stored_.size() + released_.size()) + (printing_ ? 1 : 0);
}

bool TMyPrintThread::Busy() const
{
    std::lock_guard lock(mutex_);
    return printing_;
}

// Returns once the port is closed. The call waits its turn in the print thread's event loop, so a
// Drain under way finishes its released jobs first. Calling it from the print thread itself would
// deadlock.
void TMyPrintThread::ReleasePort()
{
    if (output_ != TOutput::Serial || !alwaysOn_ || !isRunning())
        return;
    QMetaObject::invokeMethod(
        &wake_,
        [this] {
            {
                std::lock_guard lock(mutex_);
                // Makes Drain leave released jobs in the list until TakePort, instead of opening
                // the port again.
                released_port_ = true;
            }
            ClosePort();
        },
        Qt::BlockingQueuedConnection);
}

bool TMyPrintThread::TakePort()
{
    if (output_ != TOutput::Serial || !alwaysOn_ || !isRunning())
        return true;
    bool opened = false;
    QMetaObject::invokeMethod(
        &wake_,
        [this, &opened] {
            {
                std::lock_guard lock(mutex_);
                released_port_ = false;
            }
            opened = OpenPort();
        },
        Qt::BlockingQueuedConnection);
    // Jobs released while the port was given away had their Drain return at once, so a new one is
    // needed to print them.
    if (opened)
        QMetaObject::invokeMethod(&wake_, [this] { Drain(); }, Qt::QueuedConnection);
    return opened;
}

void TMyPrintThread::Stop()
{
    {
        std::lock_guard lock(mutex_);
        if (stopped_ && !isRunning())
            return;
        stopped_ = true;
    }
    requestInterruption();
    quit();
    // Must wait without the mutex: Drain needs it to finish the current job and would otherwise
    // never return.
    wait();
    std::lock_guard lock(mutex_);
    const size_t dropped = stored_.size() + released_.size();
    stored_.clear();
    released_.clear();
    if (dropped > 0)
        UpdateLog(QStringLiteral("TMyPrintThread.Stop: %1 print job(s) of \"%2\" dropped").arg(dropped).arg(portName_));
}

void TMyPrintThread::run()
{
    // Created here so that the port belongs to the print thread, which alone may use it. port_
    // points to this local and is valid only while run() lasts.
    QSerialPort port;
    port_ = &port;
    if (output_ == TOutput::Serial) {
        port.setPortName(DevicePathOfPort(portName_));
        port.setBaudRate(baudRate_);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        if (alwaysOn_) {
            QObject::connect(&port, &QIODevice::readyRead, &wake_, [&port] { com_Print_ReceiptRxChar(port); });
            OpenPort();
        }
    }
    exec();
    ClosePort();
    port_ = nullptr;
}

bool TMyPrintThread::OpenPort()
{
    if (port_->isOpen())
        return true;
    if (!port_->open(QIODevice::ReadWrite)) {
        UpdateLog(QStringLiteral("ComPort Open Error(%1):%2").arg(portName_, port_->errorString()));
        return false;
    }
    // Refused by a device without modem lines; that is no fault of the port.
    port_->setDataTerminalReady(false);
    port_->setRequestToSend(false);
    port_->clearError();
    return true;
}

void TMyPrintThread::ClosePort()
{
    if (port_ && port_->isOpen())
        port_->close();
}

void TMyPrintThread::Drain()
{
    // The mutex is held for taking a job, not for printing it, so callers can store and release
    // more meanwhile. An interruption takes effect between jobs, not within one.
    for (;;) {
        TPrintJob job;
        {
            std::lock_guard lock(mutex_);
            if (released_.empty() || released_port_ || isInterruptionRequested())
                return;
            job = std::move(released_.front());
            released_.pop_front();
            // Set under the same lock as the removal, so PendingJobs never misses the job in
            // between.
            printing_ = true;
        }
        PrintJob(job);
        std::lock_guard lock(mutex_);
        printing_ = false;
    }
}

void TMyPrintThread::PrintJob(const TPrintJob& job)
{
    if (job.copies <= 0)
        return;
    // A failure ends here and is logged; Drain can then clear printing_ and go on with the next
    // job. The failed one is not repeated.
    try {
        switch (output_) {
        case TOutput::Parallel:
            PrintToLPT(job);
            break;
        case TOutput::Serial:
            WriteSerial(job);
            break;
        case TOutput::None:
            break;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TMyPrintThread Error(%1):%2").arg(portName_, QString::fromStdString(e.what())));
    }
}

void TMyPrintThread::WriteSerial(const TPrintJob& job)
{
    // A thread that isn't always on opens the port for one job and closes it afterwards, with a
    // pause on either side of the writing.
    const bool perJob = !alwaysOn_;
    if (!OpenPort())
        return;
    if (perJob)
        msleep(kSettleMs);
    const QByteArray bytes = SerialBytes(job.lines);
    try {
        for (int copy = 0; copy < job.copies; ++copy)
            WriteAll(*port_, bytes);
    } catch (...) {
        ClosePort();   // opened afresh for the next job
        throw;
    }
    if (perJob) {
        msleep(kSettleMs);
        ClosePort();
    }
}

// Written by the print thread itself: a parallel printer that stalls holds up
// its own jobs only, never the screens.
void TMyPrintThread::PrintToLPT(const TPrintJob& job)
{
    const QByteArray bytes =
        job.kind == TJobKind::CashBox ? QByteArray(PrintBytes::kParallelPulse) + kCrLf : ParallelBytes(job.lines);
    for (int copy = 0; copy < job.copies; ++copy) {
        QFile device(DevicePathOfPort(portName_));
        // Unbuffered, so a refused write shows in the result below and not first when the file
        // closes.
        if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw std::runtime_error(device.errorString().toStdString());
        if (device.write(bytes) != bytes.size())
            throw std::runtime_error(device.errorString().toStdString());
    }
}

// --- TCM ------------------------------------------------------------------

bool TCM::PreparePrints()
{
    try {
        // The old threads must have ended and closed their ports before new ones open the same
        // devices.
        StopPrints();
        const TMyConfig& c = gConfig;
        const QString receipt = SettingText(c.PeReceiptPort);
        // Made even when no port is set, unlike the kitchen threads. It keeps its port open
        // between jobs; theirs open per job.
        gReceiptThread = new TMyPrintThread(receipt, BaudRateSetting(receipt, SettingText(c.PeReceiptBaudrate)), true);
        for (int n = gCookeryThread.Low(); n <= gCookeryThread.High(); ++n) {
            const QString port = SettingText(c.PeCookeryPort[n - 1]);
            if (!port.isEmpty())
                gCookeryThread[n] =
                    new TMyPrintThread(port, BaudRateSetting(port, SettingText(c.PeCookeryBaudrate[n - 1])), false);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TCM.PreparePrints Error:") + QString::fromStdString(e.what()));
        return false;
    }
}

bool TCM::StopPrints()
{
    // Deleting waits for the job in progress; jobs still in the lists are dropped and their number
    // logged.
    delete gReceiptThread;
    gReceiptThread = nullptr;
    for (TMyPrintThread*& thread : gCookeryThread) {
        delete thread;
        thread = nullptr;
    }
    return true;
}
