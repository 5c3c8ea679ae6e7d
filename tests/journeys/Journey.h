#pragma once
// A shop for one journey: the head-office stand-in with its demo company,
// store and terminal, the till installed for that terminal with its receipt
// printer (COM1) on a pseudo-terminal, and the staff's common steps.
//
//   class CashSale : public Journey {};
//   TEST_F(CashSale, ...) { StartTill(); LogIn(); OpenSales(); Ring("아메리카노"); ... }
#include "HeadOfficeProcess.h"
#include "TillProcess.h"
#include "devices/SerialTestDevices.h"
#include "support/QStringPrinter.h"

#include <QMap>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

class Journey : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the till (the stand-in runs unless StopHeadOffice came first).
    void StartTill();
    // The staff log in at the start-up login window.
    void LogIn(const QString& id = QStringLiteral("100"), const QString& password = QStringLiteral("1234"));
    // Id and password typed on a login window's pad (TF501_MainLogin at the
    // start, TF501_Login for a right asked during the day) and confirmed.
    void TypeLogin(const QString& window, const QString& id = QStringLiteral("100"),
                   const QString& password = QStringLiteral("1234"));
    // 영업 on the main menu: the business day (opened with a float when it is
    // not open yet) and the selling screen (the table map on a table terminal).
    void OpenSales(const QString& openingFloat = QStringLiteral("100000"),
                   const QString& screen = QStringLiteral("F601_Sale"));
    // 닫기 on the sale screen, back to the main menu.
    void CloseSales();
    // 종료 on the main menu: the program ends.
    void ExitTill();
    // Presses a menu item of the sale screen by its caption.
    void Ring(const QString& itemCaption);
    // Answers the question on screen with its button of that caption.
    void Answer(const QString& caption);
    // Answers what comes up (questions with their first button, logins with
    // the manager's) until `window` is on top; the questions go to `asked`.
    void AnswerUntil(const QString& window, QStringList* asked = nullptr);
    // Answers `question` with 예, then sees `note` (when given) and waits for
    // the message box to go.
    void Confirm(const QString& question, const QString& note = {});
    // Sees `message` in a message box that then goes by itself or is answered.
    void Noted(const QString& message);
    // The window on top; a message box with its message ("TF401_Dialog:...").
    QString Top();

    // The rows read, once there are any (up to the time): a store runs after
    // the press that starts it has been answered.
    static TRows Eventually(const std::function<TRows()>& read, int timeoutMs = 15000);
    // The payment rows at the head office (F4102), amounts summed by kind.
    QMap<QString, int> Payments();
    // The same once a sale is stored there.
    QMap<QString, int> StoredPayments();
    // The receipt printer's bytes up to and including the next paper cut
    // (all of them when none comes in time); later calls go on from there.
    QByteArray PrintedUntilCut();
    // A printout with what changes from run to run (dates, times, numbers
    // made of them) replaced by fixed marks, compared with a golden file of
    // tests/journeys/golden/ (written there when KV_UPDATE_GOLDEN is set).
    void ExpectGolden(const QByteArray& printout, const QString& goldenName);

    // The staff's steps above drive `till`, or another till of the shop
    // from here on (a journey over several terminals).
    void Drive(TillProcess& other) { driven_ = &other; }

    HeadOfficeProcess office;
    TillProcess till;
    Pty printer;

private:
    TillProcess* driven_ = &till;
    qsizetype printedRead_ = 0;
};
