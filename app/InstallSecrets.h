#pragma once
// The command-line options that set the installation's secrets in
// install.ini: --set-admin-password (settings page 6 and the other
// administrator prompts) and --set-console-code (the SQL console). The value
// is asked twice on the terminal without echo (read as lines when the input
// is no terminal, for set-up scripts), and only its libsodium password hash
// is written, as AdminPasswordHash or ConsoleCodeHash; the other lines of the
// file stay as they are.
#include <QString>
#include <QStringList>

// True when args hold one of the options.
bool HasInstallSecretOption(const QStringList& args);
// Runs the first option args hold; the program's exit code (0: stored).
int RunInstallSecretOption(const QStringList& args, const QString& homeDir);
