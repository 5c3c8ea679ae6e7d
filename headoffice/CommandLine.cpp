#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

const char* const HeadOfficeUsage =
    "usage: kv_headoffice --port N [--bind ADDRESS] (--db FILE.db | --pg \"host=.. port=.. dbname=.. user=.. "
    "password=..\")\n"
    "       --procedures DIR --site DIR [--schema DIR] [--secret-file FILE]\n"
    "       [--demo-terminal-key-file FILE] [--port-file FILE] [--threads N] [--demo-sales-days N]\n"
    "       [--signing-key-file FILE] [--pg-reader-user NAME]\n";

namespace {

[[noreturn]] void Refuse(const QString& what)
{
    throw UsageError(what.toStdString());
}

int Number(const QString& text, int lowest, int highest, const QString& option)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < lowest || n > highest)
        Refuse(QStringLiteral("%1 needs a number from %2 to %3").arg(option).arg(lowest).arg(highest));
    return n;
}

QString Folder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + u'/';
}

}  // namespace

TDbSettings PostgresSettings(const QString& connection)
{
    QHash<QString, QString> values;
    qsizetype i = 0;
    const qsizetype n = connection.size();
    while (true) {
        while (i < n && connection.at(i).isSpace())
            ++i;
        if (i == n)
            break;
        const qsizetype equals = connection.indexOf(u'=', i);
        if (equals < 0)
            Refuse(QStringLiteral("--pg: \"key=value\" expected"));
        const QString key = connection.mid(i, equals - i).trimmed();
        i = equals + 1;
        while (i < n && connection.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && connection.at(i) == u'\'') {
            for (++i; i < n && connection.at(i) != u'\''; ++i) {
                if (connection.at(i) == u'\\' && i + 1 < n)
                    ++i;
                value += connection.at(i);
            }
            if (i == n)
                Refuse(QStringLiteral("--pg: a quoted value is not closed"));
            ++i;
        } else {
            while (i < n && !connection.at(i).isSpace())
                value += connection.at(i++);
        }
        values.insert(key, value);
    }

    static const QStringList known = {QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("dbname"),
                                      QStringLiteral("user"), QStringLiteral("password")};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!known.contains(it.key()))
            Refuse(QStringLiteral("--pg: unknown key \"%1\"").arg(it.key()));
    TDbSettings settings;
    settings.host = values.value(QStringLiteral("host"));
    settings.databaseName = values.value(QStringLiteral("dbname"));
    settings.user = values.value(QStringLiteral("user"));
    settings.password = values.value(QStringLiteral("password"));
    if (values.contains(QStringLiteral("port")))
        settings.port = Number(values.value(QStringLiteral("port")), 1, 65535, QStringLiteral("--pg port"));
    if (settings.host.isEmpty() || settings.databaseName.isEmpty())
        Refuse(QStringLiteral("--pg needs host and dbname"));
    return settings;
}

HeadOfficeCommandLine ParseHeadOfficeCommandLine(const QStringList& arguments)
{
    static const QStringList options = {
        QStringLiteral("--port"),        QStringLiteral("--bind"),        QStringLiteral("--db"),
        QStringLiteral("--pg"),          QStringLiteral("--procedures"),  QStringLiteral("--site"),
        QStringLiteral("--schema"),      QStringLiteral("--secret-file"), QStringLiteral("--demo-terminal-key-file"),
        QStringLiteral("--port-file"),   QStringLiteral("--threads"),     QStringLiteral("--signing-key-file"),
        QStringLiteral("--pg-reader-user"), QStringLiteral("--demo-sales-days"),
    };
    QHash<QString, QString> given;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString& option = arguments.at(i);
        if (!options.contains(option))
            Refuse(QStringLiteral("unknown argument \"%1\"").arg(option));
        if (i + 1 >= arguments.size())
            Refuse(option + QStringLiteral(" needs a value"));
        if (given.contains(option))
            Refuse(option + QStringLiteral(" is given twice"));
        given.insert(option, arguments.at(i + 1));
    }
    auto required = [&](const char* option) {
        const QString value = given.value(QLatin1String(option));
        if (value.isEmpty())
            Refuse(QStringLiteral("%1 is required").arg(QLatin1String(option)));
        return value;
    };

    HeadOfficeCommandLine line;
    HeadOfficeOptions& o = line.options;
    o.port = Number(required("--port"), 0, 65535, QStringLiteral("--port"));
    o.bindAddress = given.value(QStringLiteral("--bind"), o.bindAddress);
    o.proceduresFolder = Folder(required("--procedures"));
    o.siteFolder = Folder(required("--site"));
    o.schemaFolder = given.contains(QStringLiteral("--schema")) ? Folder(given.value(QStringLiteral("--schema")))
                                                                : Folder(o.proceduresFolder + QStringLiteral("../schema"));
    o.demoTerminalKeyFile = given.value(QStringLiteral("--demo-terminal-key-file"));
    o.signingKeyFile = given.value(QStringLiteral("--signing-key-file"));
    if (given.contains(QStringLiteral("--threads")))
        o.workerThreads = Number(given.value(QStringLiteral("--threads")), 1, 256, QStringLiteral("--threads"));
    if (given.contains(QStringLiteral("--demo-sales-days")))
        line.demoSalesDays = Number(given.value(QStringLiteral("--demo-sales-days")), 0, 3660, QStringLiteral("--demo-sales-days"));
    line.portFile = given.value(QStringLiteral("--port-file"));

    const bool sqlite = given.contains(QStringLiteral("--db"));
    if (sqlite == given.contains(QStringLiteral("--pg")))
        Refuse(QStringLiteral("give either --db or --pg"));
    if (sqlite && given.contains(QStringLiteral("--pg-reader-user")))
        Refuse(QStringLiteral("--pg-reader-user goes with --pg"));
    if (sqlite) {
        const QFileInfo file(required("--db"));
        if (file.suffix() != u"db")
            Refuse(QStringLiteral("--db needs a file name ending in \".db\""));
        o.database.databaseName = file.completeBaseName();
        o.sqliteFolder = Folder(file.absolutePath());
        o.secretFile = given.value(QStringLiteral("--secret-file"), file.absoluteFilePath() + QStringLiteral(".secret"));
    } else {
        o.database = PostgresSettings(required("--pg"));
        o.readerUser = given.value(QStringLiteral("--pg-reader-user"));
        o.secretFile = required("--secret-file");
    }
    return line;
}
