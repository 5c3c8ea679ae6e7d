/*
 * Reads the attachments' base address from the settings and checks attachment names, both by
 * patterns that must match the whole text.
 */
#include "screens/backoffice/BoardFiles.h"

#include <QRegularExpression>
#include <QSettings>

QString BoardFilesAddress(const QString& homeDir)
{
    // The name is appended directly, so homeDir must end with a separator.
    QSettings ini(homeDir + QStringLiteral("install.ini"), QSettings::IniFormat);
    const QString value = ini.value(QStringLiteral("INSTALL/BoardFilesAddress")).toString().trimmed();
    static const QRegularExpression kForm(QStringLiteral("^https://[^\\s?#]+$"));
    return kForm.match(value).hasMatch() ? value : QString();
}

bool IsPlainFileName(const QString& name)
{
    static const QRegularExpression kName(QStringLiteral("^[^/\\\\:?#%]+$"));
    // The pattern also refuses an empty name.
    return kName.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}
