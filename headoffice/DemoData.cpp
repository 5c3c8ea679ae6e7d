#include "DemoData.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

const TerminalId& DemoTerminal()
{
    static const TerminalId demo{QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("99")};
    return demo;
}

const TerminalId& DemoRestaurantTerminal()
{
    static const TerminalId demo{QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("11")};
    return demo;
}

const TerminalId& DemoSubRestaurantTerminal()
{
    static const TerminalId demo{QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("12")};
    return demo;
}

bool SetDemoTerminalKey(QSqlDatabase& db, const TerminalKeys& keys, const QString& keyFile)
{
    QByteArray key;
    if (!keyFile.isEmpty() && QFileInfo::exists(keyFile)) {
        QFile file(keyFile);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read the demo terminal key file: " + keyFile).toStdString());
        key = file.readAll().trimmed();
    }
    if (key.isEmpty()) {
        for (const TerminalId* demo : {&DemoTerminal(), &DemoRestaurantTerminal(), &DemoSubRestaurantTerminal()})
            keys.Forget(db, *demo);
        return false;
    }
    for (const TerminalId* demo : {&DemoTerminal(), &DemoRestaurantTerminal(), &DemoSubRestaurantTerminal()})
        keys.Register(db, *demo, key);
    return true;
}
