#pragma once
// The print spool: one thread per printer, the receipt printer's
// (gReceiptThread) and one per configured kitchen printer (gCookeryThread).
// Screens build a job's lines on the interface thread, ESC/POS bytes embedded
// as characters below 80h, and hand them over:
//
//   thread->Count = 1;              // copies of the job
//   thread->StoreCaches(lines);     // queues the job with that copy count
//   thread->Start();                // releases every job queued so far
//
// The drawer: Count = 1, OpenCashBox(), Start().
//
// Each job keeps its own lines and copy count and is printed whole, in the
// order it was handed over; a job handed over while the thread prints is
// printed after the current one. A hand-over never waits and is never
// dropped: StoreCaches fails (and logs) only on a thread that has stopped.
//
// The port setting decides the output. "COM...": a serial port at the
// setting's rate, 8N1 without flow control, opened by the thread itself (a
// QSerialPort is used only by the thread that owns it): kept open from the
// thread's start when AlwaysOn (the receipt printer), else opened for each job
// with 100 ms to settle after opening and before closing (kitchen printers).
// "LPT...": the parallel printer's device file, written by the thread.
// Anything else (an empty setting too): jobs are taken and dropped silently.
// Port names map to devices as DevicePathOfPort (SerialDevices.h) says.
//
// Serial output: StoreCaches appends the feed element and the cut element to
// every job; each element is converted to code page 949, cut to 255 bytes
// without splitting a character, and followed by CR LF unless the job is one
// element alone (the drawer pulse). Parallel output: FS C 1, the lines, four
// empty lines and ESC i, every line ended by CR LF; a drawer job writes the
// parallel pulse and CR LF only. A Count of 0 or below prints nothing.
//
// A port that can't be opened or written is logged ("ComPort Open Error(" +
// port + "):" + message, "TMyPrintThread Error(" + port + "):" + message) and
// that job is dropped; the thread goes on with the next one.
//
// What the receipt printer's port sends back is typed into the focused
// window (com_Print_ReceiptRxChar, SerialDevices.h), as the readers' bytes are.
#include "platform/BoundedArray.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <deque>
#include <mutex>

class QSerialPort;

namespace PrintBytes {
// Appended to every job for a port not beginning "LPT": four blank lines, then
// the cut (ESC i).
inline const QString kFeed = QStringLiteral(" \r\n \r\n \r\n \r\n");
inline const QString kCut = QStringLiteral("\x1bi\r\n");
// Drawer pulse for connectors 0 and 1 (ESC p m 10 10), serial printers.
inline const QString kSerialPulse = QString::fromLatin1("\x1bp\x00\n\n\x1bp\x01\n\n", 10);
// Drawer pulse of a parallel printer (ESC p "0" "@" "P").
inline constexpr char kParallelPulse[] = "\x1bp0@P";
// First line of every parallel job (FS C 1).
inline constexpr char kParallelStart[] = "\x1c" "C\x01";
// A serial line's longest form in bytes.
inline constexpr int kMaxLineBytes = 255;
} // namespace PrintBytes

class TMyPrintThread : public QThread {
public:
    // portName: the port setting ("COM1", "LPT1", ...); baudRate: for a serial
    // port. The thread starts at once (one step below normal priority).
    TMyPrintThread(const QString& portName, qint32 baudRate, bool AlwaysOn);
    // Stop(), then frees the thread.
    ~TMyPrintThread() override;
    TMyPrintThread(const TMyPrintThread&) = delete;
    TMyPrintThread& operator=(const TMyPrintThread&) = delete;

    // Copies of the jobs handed over next; 1 after creation.
    std::atomic<qint8> Count{1};

    // Queues AStrings as one job with the copies of Count (plus feed and cut
    // for a port not beginning "LPT"). The job waits for the next Start().
    // False, logged, only when the thread has stopped.
    bool StoreCaches(const QStringList& AStrings);
    // Queues the drawer pulse as a job of its own, likewise.
    bool OpenCashBox();
    // Releases every queued job to be printed.
    void Start();

    // Gives the port up (another program wants it) and takes it back. Jobs
    // released meanwhile wait and print after TakePort. TakePort is false when
    // the port could not be opened again (logged); jobs keep waiting and each
    // later Start() tries again. Only for a serial port kept open (AlwaysOn);
    // a no-op (true) otherwise. Call on the interface thread.
    void ReleasePort();
    bool TakePort();

    // Ends the thread after the job being printed; jobs not printed yet are
    // dropped, and their number logged. Later hand-overs fail.
    void Stop();

    const QString& PortName() const { return portName_; }
    bool AlwaysOn() const { return alwaysOn_; }
    // True while a job is being written.
    bool Busy() const;
    // Jobs handed over and not printed yet (queued, released or printing).
    int PendingJobs() const;

protected:
    void run() override;

private:
    enum class TJobKind { Lines, CashBox };
    struct TPrintJob {
        TJobKind kind;
        QStringList lines;
        int copies;
    };
    enum class TOutput { Serial, Parallel, None };

    bool Queue(TPrintJob job);
    void Drain();
    void PrintJob(const TPrintJob& job);
    void PrintToLPT(const TPrintJob& job);
    void WriteSerial(const TPrintJob& job);
    bool OpenPort();
    void ClosePort();

    const QString portName_;
    const qint32 baudRate_;
    const bool alwaysOn_;
    const TOutput output_;

    mutable std::mutex mutex_;
    std::deque<TPrintJob> stored_;     // handed over, waiting for Start
    std::deque<TPrintJob> released_;   // to be printed, in order
    bool stopped_ = false;
    bool released_port_ = false;       // the port is given up (ReleasePort)
    bool printing_ = false;            // a job is being written

    QObject wake_;                     // lives on the thread: work is posted to it
    QSerialPort* port_ = nullptr;      // the thread's own port, while it runs
};

// The receipt printer's thread; null before PreparePrints and after StopPrints.
extern TMyPrintThread* gReceiptThread;
// Kitchen printer n's thread in slot n; null when its port setting is empty.
extern TBoundedArray<TMyPrintThread*, 1, 20> gCookeryThread;
