#include "platform/IniDocument.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool breaksLine(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QChar(0));
}

bool badName(const QString& name)
{
    return name.isEmpty() || name != name.trimmed() || breaksLine(name);
}

std::string where(const QString& section, const QString& key)
{
    return ("[" + section + "] " + key).toStdString();
}

}  // namespace

TIniDocument TIniDocument::FromText(const QString& text)
{
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QStringList rows = body.split(QLatin1Char('\n'));
    if (body.isEmpty() || body.endsWith(QLatin1Char('\n')))
        rows.removeLast();

    TIniDocument doc;
    QString section;
    bool inSection = false;
    for (QString& row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        TLine line{row, section, {}, {}, false};
        const QString trimmed = row.trimmed();
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (trimmed.startsWith(QLatin1Char('[')) && close > 0) {
            section = trimmed.mid(1, close - 1).trimmed();
            inSection = true;
            line.section = section;
            line.header = true;
        } else if (inSection && !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))) {
            const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
            if (eq > 0) {
                line.key = trimmed.left(eq).trimmed();
                line.value = trimmed.mid(eq + 1).trimmed();
            }
        }
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

QString TIniDocument::ToText() const
{
    QString text;
    for (const TLine& line : lines_)
        text += line.text + QLatin1Char('\n');
    return text;
}

std::optional<QString> TIniDocument::Value(const QString& section, const QString& key) const
{
    for (const TLine& line : lines_) {
        if (!line.key.isEmpty() && same(line.section, section) && same(line.key, key))
            return line.value;
    }
    return std::nullopt;
}

void TIniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    if (badName(section) || section.contains(QLatin1Char(']')))
        throw std::invalid_argument("Not a section name that an ini file can hold: " + where(section, key));
    if (badName(key) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('['))
        || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')))
        throw std::invalid_argument("Not a key that an ini file can hold: " + where(section, key));
    if (breaksLine(value))
        throw std::invalid_argument("A value with a line break can't be kept in an ini file: "
                                    + where(section, key));

    TLine entry{key + QLatin1Char('=') + value, section, key, value.trimmed(), false};
    std::optional<std::size_t> after;   // the line the entry follows
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TLine& line = lines_[i];
        if (!same(line.section, section) || (line.key.isEmpty() && !line.header))
            continue;
        if (!line.header && same(line.key, key)) {
            entry.section = line.section;
            line = std::move(entry);
            return;
        }
        after = i;
    }
    if (!after) {
        lines_.push_back(TLine{QLatin1Char('[') + section + QLatin1Char(']'), section, {}, {}, true});
        after = lines_.size() - 1;
    }
    entry.section = lines_[*after].section;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), std::move(entry));
}

std::vector<QString> TIniDocument::Sections() const
{
    std::vector<QString> names;
    for (const TLine& line : lines_) {
        if (!line.header)
            continue;
        bool known = false;
        for (const QString& name : names)
            known = known || same(name, line.section);
        if (!known)
            names.push_back(line.section);
    }
    return names;
}

TIniDocument TIniDocument::Load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((path + " can't be read: " + file.errorString()).toStdString());
    return FromText(QString::fromUtf8(file.readAll()));
}

void TIniDocument::Save(const QString& path) const
{
    QSaveFile file(path);
    const QByteArray bytes = ToText().toUtf8();
    const bool written = file.open(QIODevice::WriteOnly)
                      && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                      && file.write(bytes) == bytes.size();
    if (!written || !file.commit())
        throw std::runtime_error((path + " can't be written: " + file.errorString()).toStdString());
}
