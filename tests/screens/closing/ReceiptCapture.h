#pragma once
// A receipt printer for the closing screens' tests: a print thread on a
// pseudo-terminal installed as gReceiptThread, and the bytes it received
// compared with a golden file under tests/screens/closing/golden/
// (rewritten with KV_UPDATE_GOLDEN=1).
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

class ReceiptCapture {
public:
    ReceiptCapture() : port_(QStringLiteral("COM7"), pty_.slave()), thread_(QStringLiteral("COM7"), 9600, true)
    {
        saved_ = gReceiptThread;
        gReceiptThread = &thread_;
    }
    ~ReceiptCapture()
    {
        gReceiptThread = saved_;
        thread_.Stop();
    }
    ReceiptCapture(const ReceiptCapture&) = delete;
    ReceiptCapture& operator=(const ReceiptCapture&) = delete;

    bool Valid() const { return pty_.valid(); }
    // Waits until `jobs` cuts have arrived; everything received so far.
    QByteArray Jobs(int jobs)
    {
        const QByteArray cut("\x1bi\r\n");
        QTest::qWaitFor([&] { pty_.readAvailable(); return pty_.received().count(cut) >= jobs; }, 10000);
        return pty_.received();
    }
    // What has arrived by now, after a short wait for stragglers.
    QByteArray Now()
    {
        QTest::qWait(300);
        pty_.readAvailable();
        return pty_.received();
    }

    static void ExpectGolden(const QString& name, const QByteArray& bytes)
    {
        QFile golden(SourcePath("/tests/screens/closing/golden/") + name + QStringLiteral(".prn"));
        if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(bytes);
            return;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "KV_UPDATE_GOLDEN=1 writes it";
        EXPECT_EQ(bytes, golden.readAll());
    }

private:
    Pty pty_;
    PortAssignment port_;
    TMyPrintThread thread_;
    TMyPrintThread* saved_ = nullptr;
};
