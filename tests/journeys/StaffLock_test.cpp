// A password mistyped again and again at the start-up login: the cashier is
// told that the login is locked and for how long, and the manager lets them
// try again at once with the manager's own password.
#include "Journey.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

class StaffLock : public Journey {
protected:
    // The login window's fields emptied, then the id and password typed.
    void TypeAgain(const QString& password)
    {
        for (const char* edit : {"edt_ID", "edt_PWD"}) {
            till.Press(QStringLiteral("TF501_MainLogin/") + QLatin1String(edit));
            till.Press(QStringLiteral("TF501_MainLogin/text=CLR"));
        }
        TypeLogin(QStringLiteral("TF501_MainLogin"), QStringLiteral("200"), password);
    }

    // The message box on top once it says something starting with `start`.
    QString MessageStarting(const QString& start)
    {
        const QDeadlineTimer deadline(15000);
        const QString prefix = QStringLiteral("TF401_Dialog:") + start;
        while (!deadline.hasExpired() && till.Running()) {
            const QString top = Top();
            if (top.startsWith(prefix))
                return top.mid(13);
            QThread::msleep(30);
        }
        return {};
    }
};

TEST_F(StaffLock, ALockedLoginIsToldAndTheManagerLetsTheCashierTryAgain)
{
    StartTill();
    ASSERT_TRUE(till.Shows(QStringLiteral("TF501_MainLogin"), 30000));
    for (int i = 0; i < 5; ++i) {
        TypeAgain(QStringLiteral("0000"));
        Noted(QStringLiteral("사용자 ID가 일치하지 않거나 비밀번호가 맞지 않습니다."));
    }
    TypeAgain(QStringLiteral("5678"));
    const QString refusal = MessageStarting(QStringLiteral("로그인이 잠겼습니다."));
    EXPECT_TRUE(refusal.contains(QStringLiteral("초 동안 확인할 수 없습니다."))) << refusal.toStdString();
    ASSERT_FALSE(MessageStarting(QStringLiteral("관리자가 잠금을 풀 수 있습니다.")).isEmpty())
        << till.Log().toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    for (const char* typed : {"100", "1234"}) {
        ASSERT_TRUE(till.Shows(QStringLiteral("TfrmMyInputBox"))) << till.Windows().join(u", ").toStdString();
        till.Type(QLatin1String(typed), QStringLiteral("TfrmMyInputBox/edPassword"));
        till.Press(QStringLiteral("TfrmMyInputBox/btn_OK"));
        ASSERT_TRUE(till.Gone(QStringLiteral("TfrmMyInputBox"), 30000));   // a password check is slow by design
    }
    Noted(QStringLiteral("잠금을 풀었습니다. 다시 로그인하세요."));
    TypeAgain(QStringLiteral("5678"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main"), 30000)) << "no main menu after the unlock";
    EXPECT_FALSE(till.Log().contains(QStringLiteral("5678")));
}

}  // namespace
