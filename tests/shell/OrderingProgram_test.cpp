// The ordering program: started from the home folder when it is installed
// there, otherwise the staff are told and nothing runs.
#include "shell/OrderingProgram.h"

#include "platform/ModalAnswers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary home folder, so a mark left by one run cannot be taken for
// another's.
class OrderingProgramTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    ModalAnswers::Script script;

    QString Path(const QString& name) const { return QDir(home.path()).filePath(name); }

    // A stand-in program that leaves a mark of where it ran and with what.
    void Install(QFile::Permissions permissions)
    {
        QFile program(Path(QLatin1String(kOrderingProgramFile)));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The mark is written to a relative path, so it appears in the home folder only if the
        // program was started with that folder as its working directory. $# records the argument
        // count.
        program.write("#!/bin/sh\necho \"$PWD $#\" > ran.txt\n");
        program.close();
        ASSERT_TRUE(program.setPermissions(permissions));
    }

    bool Ran(int timeoutMs)
    {
        // Polls for the mark, returning early once it appears; a test that expects no start waits
        // out the whole timeout. The final check catches a mark that appeared during the last
        // sleep.
        const QDeadlineTimer deadline(timeoutMs);
        while (!QFile::exists(Path(QStringLiteral("ran.txt"))) && !deadline.hasExpired())
            QThread::msleep(20);
        return QFile::exists(Path(QStringLiteral("ran.txt")));
    }
};

TEST_F(OrderingProgramTest, AnInstalledProgramStartsInTheHomeFolderWithoutArguments)
{
    Install(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(StartOrderingProgram(home.path()));
    ASSERT_TRUE(Ran(5000));
    QFile mark(Path(QStringLiteral("ran.txt")));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    // canonicalPath resolves symbolic links in the temporary path, so it can match the directory
    // the shell reports. The trailing 0 is the argument count.
    EXPECT_EQ(QString::fromUtf8(mark.readAll()).trimmed(), QDir(home.path()).canonicalPath() + QStringLiteral(" 0"));
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_F(OrderingProgramTest, WithoutTheProgramTheStaffAreToldAndNothingRuns)
{
    EXPECT_FALSE(StartOrderingProgram(home.path()));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("발주입출고 프로그램이 설치되어 있지 않습니다. 관리자에게 설치를 요청해주세요.")});
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("KV_RPOS.ini")))) << "nothing is written for a program not there";
}

// The file exists but lacks the execute permission, so its presence alone must not count as
// installed. The staff get one message, as when the file is absent.
TEST_F(OrderingProgramTest, AFileThatIsNoProgramIsNotStarted)
{
    Install(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(StartOrderingProgram(home.path()));
    EXPECT_FALSE(Ran(300));
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), 1);
}

}  // namespace
