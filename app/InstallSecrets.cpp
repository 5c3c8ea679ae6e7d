#include "InstallSecrets.h"

#include "platform/IniDocument.h"
#include "staff/StaffUsersPassword.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <optional>
#include <exception>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

struct TSecretOption {
    const char* option;
    const char* key;     // in install.ini's [INSTALL]
    const char* what;    // as the prompts name it
};

const TSecretOption kOptions[] = {
    {"--set-admin-password", "AdminPasswordHash", "관리자 비밀번호"},
    {"--set-console-code", "ConsoleCodeHash", "SQL 콘솔 접근 코드"},
};

// One line from the input, without echo when it is a terminal.
std::optional<QString> ReadSecretLine(const QString& prompt)
{
    std::cerr << prompt.toStdString() << std::flush;
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!read)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int SetSecret(const TSecretOption& option, const QString& homeDir)
{
    const QString what = QString::fromUtf8(option.what);
    const std::optional<QString> first = ReadSecretLine(what + QStringLiteral(": "));
    const std::optional<QString> second = ReadSecretLine(what + QStringLiteral(" 확인: "));
    if (!first || !second) {
        std::cerr << "입력이 없어 저장하지 않았습니다.\n";
        return 1;
    }
    if (first->isEmpty()) {
        std::cerr << (what + QStringLiteral("가 비어 있어 저장하지 않았습니다.\n")).toStdString();
        return 1;
    }
    if (*first != *second) {
        std::cerr << "두 번 입력한 값이 다릅니다. 저장하지 않았습니다.\n";
        return 1;
    }
    try {
        QDir().mkpath(homeDir);
        const QString path = QDir(homeDir).filePath(QStringLiteral("install.ini"));
        TIniDocument ini = TIniDocument::Load(path);
        ini.SetValue(QStringLiteral("INSTALL"), QLatin1String(option.key), HashPassword(*first));
        ini.Save(path);
        std::cout << (what + QStringLiteral("를 저장했습니다: ") + path + u'\n').toStdString();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << (what + QStringLiteral("를 저장하지 못했습니다: ")).toStdString() << e.what() << '\n';
        return 1;
    }
}

}  // namespace

bool HasInstallSecretOption(const QStringList& args)
{
    return std::any_of(std::begin(kOptions), std::end(kOptions),
                       [&args](const TSecretOption& o) { return args.contains(QLatin1String(o.option)); });
}

int RunInstallSecretOption(const QStringList& args, const QString& homeDir)
{
    for (const TSecretOption& option : kOptions)
        if (args.contains(QLatin1String(option.option)))
            return SetSecret(option, homeDir);
    return 1;
}
