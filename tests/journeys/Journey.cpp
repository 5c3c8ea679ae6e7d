#include "Journey.h"
#include "support/TestPaths.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <iostream>

namespace {

constexpr int kOpenSalesTimeoutMs = 90000;

// What the top window shows: its name and message, to see when a press has
// been taken.
QString ScreenState(TillProcess& till)
{
    const QStringList windows = till.Windows();
    if (windows.isEmpty())
        return {};
    const QString top = windows.first();
    if (top == u"TF401_Dialog") {
        // A message that closes by itself may be gone by now: no waiting.
        const QJsonObject answer = till.Request(
            {{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("path"), QStringLiteral("TF401_Dialog/lb_Message")}});
        return top + u':' + answer.value(QStringLiteral("widget")).toObject().value(QStringLiteral("text")).toString();
    }
    return top;
}

void WaitForChange(TillProcess& till, const QString& state)
{
    const QDeadlineTimer deadline(kOpenSalesTimeoutMs);
    while (!deadline.hasExpired() && till.Running() && ScreenState(till) == state)
        QThread::msleep(30);
}

QString GoldenPath(const QString& name)
{
    return SourcePath("/tests/journeys/golden/") + name + QStringLiteral(".prn");
}

}  // namespace

void Journey::SetUp()
{
    ASSERT_TRUE(printer.valid());
    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    till.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey());
    till.AssignPort(QStringLiteral("COM1"), printer.slave());
}

void Journey::TearDown()
{
    if (HasFailure()) {
        QString name = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString picture = QDir::temp().filePath(QStringLiteral("journey-%1.png").arg(name.replace(u'/', u'_')));
        if (till.Running()) {
            till.Grab(till.Windows().value(0), picture);
            std::cerr << "The screen at the failure: " << picture.toStdString() << "\n";
        }
        std::cerr << "The till's log:\n" << till.Log().toStdString() << "\n";
    }
}

void Journey::StartTill()
{
    ASSERT_TRUE(till.Start());
}

void Journey::LogIn(const QString& id, const QString& password)
{
    TypeLogin(QStringLiteral("TF501_MainLogin"), id, password);
    ASSERT_TRUE(driven_->Shows(QStringLiteral("F201_Main"), 30000)) << "no main menu after the login";
}

void Journey::TypeLogin(const QString& window, const QString& id, const QString& password)
{
    driven_->Press(window + QStringLiteral("/edt_ID"));
    for (const QChar digit : id)
        driven_->Press(window + QStringLiteral("/text=") + digit);
    driven_->Press(window + QStringLiteral("/text=ENTER"));
    for (const QChar digit : password)
        driven_->Press(window + QStringLiteral("/text=") + digit);
    driven_->Press(window + QStringLiteral("/text=확 인"));
}

QString Journey::Top()
{
    return ScreenState(*driven_);
}

void Journey::AnswerUntil(const QString& window, QStringList* asked)
{
    const QDeadlineTimer deadline(60000);
    QString last;
    while (!deadline.hasExpired() && driven_->Running()) {
        const QString top = Top();
        if (top == window)
            return;
        if (top != last && top.startsWith(u"TF401_Dialog:")) {
            if (asked)
                asked->append(top.mid(13));
            if (driven_->Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300))
                driven_->Press(QStringLiteral("TF401_Dialog/btn_Yes"));
            else if (driven_->Shows(QStringLiteral("TF401_Dialog/btn_OK"), 300))
                driven_->Press(QStringLiteral("TF401_Dialog/btn_OK"));
        } else if (top == u"TF501_Login" && top != last) {
            TypeLogin(top);
        } else {
            QThread::msleep(50);
        }
        last = top;
    }
    FAIL() << "no " << window.toStdString() << "; open: " << driven_->Windows().join(u", ").toStdString()
           << "; the last question: " << last.toStdString();
}

void Journey::Confirm(const QString& question, const QString& note)
{
    ASSERT_TRUE(driven_->ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), question)) << driven_->Log().toStdString();
    driven_->Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    if (!note.isEmpty())
        EXPECT_TRUE(driven_->ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), note)) << driven_->Log().toStdString();
    ASSERT_TRUE(driven_->Gone(QStringLiteral("TF401_Dialog"), 10000));
}

void Journey::Noted(const QString& message)
{
    EXPECT_TRUE(driven_->ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), message)) << driven_->Log().toStdString();
    ASSERT_TRUE(driven_->Gone(QStringLiteral("TF401_Dialog"), 10000));
}

void Journey::OpenSales(const QString& openingFloat, const QString& screen)
{
    driven_->Press(QStringLiteral("F201_Main/TavroTrnBtn2"));
    const QDeadlineTimer deadline(kOpenSalesTimeoutMs);
    while (!deadline.hasExpired() && driven_->Running()) {
        const QString state = ScreenState(*driven_);
        if (state.startsWith(screen))
            return;
        if (state.startsWith(u"TF401_Dialog:")) {
            // The day is not open yet, the date it opens with, the float kept.
            ASSERT_TRUE(state.contains(u"개점 되지 않았습니다") || state.contains(u"개시일은")
                        || state.contains(u"영업준비금"))
                << "unexpected question: " << state.toStdString();
            if (!state.contains(u"영업준비금"))   // that one closes by itself
                driven_->Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        } else if (state == u"TF405_Dialog") {
            driven_->Press(QStringLiteral("TF405_Dialog/TavroImg_today"));
        } else if (state == u"TF609_StartCash") {
            for (const QChar digit : openingFloat)
                driven_->Press(QStringLiteral("TF609_StartCash/btn_Num") + digit);
            driven_->Press(QStringLiteral("TF609_StartCash/btn_OK"));
        } else {
            QThread::msleep(30);   // the main menu or the master-data load
            continue;
        }
        WaitForChange(*driven_, state);
    }
    FAIL() << "no " << screen.toStdString() << "; open: " << driven_->Windows().join(u", ").toStdString();
}

void Journey::CloseSales()
{
    driven_->Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    ASSERT_TRUE(driven_->Gone(QStringLiteral("F601_Sale"))) << "the sale screen stays";
}

void Journey::ExitTill()
{
    driven_->Press(QStringLiteral("F201_Main/TavroTrnBtn1"));
    const QDeadlineTimer deadline(30000);
    while (driven_->Running() && !deadline.hasExpired()) {
        if (ScreenState(*driven_).startsWith(u"TF401_Dialog:"))
            driven_->Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        QThread::msleep(50);
    }
    ASSERT_EQ(driven_->WaitForExit(), 0) << "the till did not end";
}

void Journey::Ring(const QString& itemCaption)
{
    driven_->Press(QStringLiteral("F601_Sale/pnl_Items/text=") + itemCaption);
}

void Journey::Answer(const QString& caption)
{
    const QString window = driven_->Windows().value(0);
    driven_->Press(window + QStringLiteral("/text=") + caption);
}

TRows Journey::Eventually(const std::function<TRows()>& read, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    TRows rows = read();
    while (rows.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(50);
        rows = read();
    }
    return rows;
}

QMap<QString, int> Journey::Payments()
{
    QMap<QString, int> payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
        payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
    return payments;
}

QMap<QString, int> Journey::StoredPayments()
{
    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    return Payments();
}

QByteArray Journey::PrintedUntilCut()
{
    // The spool ends every printout with a paper cut: ESC i, CR LF.
    static const QByteArray cut("\x1bi\r\n");
    const QDeadlineTimer deadline(20000);
    qsizetype at = -1;
    while ((at = printer.received().indexOf(cut, printedRead_)) < 0 && !deadline.hasExpired()) {
        printer.readAvailable();
        QThread::msleep(20);
    }
    const qsizetype end = at < 0 ? printer.received().size() : at + cut.size();
    const QByteArray printout = printer.received().mid(printedRead_, end - printedRead_);
    printedRead_ = end;
    return printout;
}

void Journey::ExpectGolden(const QByteArray& printout, const QString& goldenName)
{
    // Bytes pass through Latin-1 unchanged, so the code page 949 text stays
    // as printed around the marks.
    QString text = QString::fromLatin1(printout);
    const QDate today = QDate::currentDate();
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy.MM.dd"),
                                QStringLiteral("yyyyMMdd"), QStringLiteral("yyMMdd")})
        text.replace(today.toString(form), QStringLiteral("<DATE>"));
    text.replace(QRegularExpression(QStringLiteral("\\b\\d\\d:\\d\\d(:\\d\\d)?\\b")), QStringLiteral("<TIME>"));
    const QByteArray normalised = text.toLatin1();

    QFile golden(GoldenPath(goldenName));
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).path());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(normalised);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "no golden file " << golden.fileName().toStdString()
                                                  << " (KV_UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(golden.readAll(), normalised) << "the printout differs from " << golden.fileName().toStdString();
}
