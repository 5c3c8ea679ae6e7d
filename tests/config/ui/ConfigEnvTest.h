#pragma once
// A terminal with its local database (and, on request, the head office) and
// the settings screen opened over gConfig as the main menu opens it.
#include "config/ui/FunctionButtonPage.h"
#include "config/ui/TableLayoutPage.h"
#include "config/ui/u302_ConfigEnv.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTable.h"
#include "controls/TavroTrnBtn.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/LocalTerminalTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

class ConfigEnvTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetConfigDefaults(gConfig, QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        gConfig.LoginType = u'0';
        gConfig.LoginPosition = QStringLiteral("1");
        ModalAnswers::Begin();
    }

    void TearDown() override
    {
        ModalAnswers::Clear();
        screen_.reset();
        Tf302_ConfigEnv::WorkingKeyDownload() = nullptr;
        LocalTerminalTest::TearDown();
    }

    // A new screen, shown and so filled as at its opening.
    Tf302_ConfigEnv& Open()
    {
        screen_.reset();
        screen_ = std::make_unique<Tf302_ConfigEnv>();
        screen_->show();
        return *screen_;
    }

    // A finger on a control of the screen.
    void Press(QWidget* w, QPoint at = {})
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    }
    void Press(const char* name) { Press(Find<QWidget>(name)); }
    Tf302_ConfigEnv& Screen() { return *screen_; }

    template <class T>
    T* Find(const char* name)
    {
        T* w = screen_->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void Set(const char* edit, const QString& text) { Find<QLineEdit>(edit)->setText(text); }
    QString Text(const char* edit) { return Find<QLineEdit>(edit)->text(); }

    // The save of a page's button, answered yes or no.
    void Save(int answer = mrYes)
    {
        ModalAnswers::Push("PosDialog", answer);
        ModalAnswers::Push("PosDialog", mrCancel);   // where it was stored
        Screen().Save(QStringLiteral("저장"));
    }

    QStringList PressLines() const
    {
        QStringList lines;
        for (const QString& l : LogLines())
            if (l.startsWith(QLatin1String("Tf302_ConfigEnv_New:")))
                lines << l;
        return lines;
    }

private:
    std::unique_ptr<Tf302_ConfigEnv> screen_;
};
