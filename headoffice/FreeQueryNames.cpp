#include "FreeQueryNames.h"

#include "FreeQuery.h"

namespace {

// Names that begin so: the server's catalog and statistics, its
// administration, advisory locks, sleeping, signalling sessions (all "pg_"),
// large objects, other databases, transaction ids, index upkeep, and the
// functions that run a query given as text.
constexpr const char* kRefusedPrefixes[] = {
    "pg_", "lo_", "dblink", "txid_", "brin_", "gin_", "binary_upgrade_",
    "query_to_xml", "cursor_to_xml", "table_to_xml", "schema_to_xml", "database_to_xml",
};
// Names refused as they are: settings, sequences, large-object reading and
// writing, queries given as text, the catalog in its other form, and what
// builds one value of any size in the session's memory (which PostgreSQL does
// not bound) from many rows or a count.
constexpr const char* kRefusedNames[] = {
    "set_config", "nextval", "setval", "currval", "lastval", "loread", "lowrite",
    "ts_stat", "ts_rewrite", "information_schema",
    "string_agg", "array_agg", "json_agg", "jsonb_agg", "json_object_agg", "jsonb_object_agg", "xmlagg",
    "repeat", "lpad", "rpad", "array_fill", "format",
};

bool Refused(const QString& name)
{
    const QString lower = name.toLower();
    for (const char* prefix : kRefusedPrefixes)
        if (lower.startsWith(QLatin1String(prefix)))
            return true;
    for (const char* refused : kRefusedNames)
        if (lower == QLatin1String(refused))
            return true;
    return false;
}

void CheckName(const QString& name)
{
    if (Refused(name))
        throw FreeQueryRefused(QStringLiteral("using %1 is not allowed").arg(name).toStdString());
}

bool IdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool IdentifierPart(QChar c)
{
    return IdentifierStart(c) || c.isDigit() || c == u'$';
}

// Reads statement as PostgreSQL's lexer splits it, checking every name.
class NameScan {
public:
    explicit NameScan(const QString& text) : s_(text) {}

    void Run()
    {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == u'-' && At(1) == u'-')
                LineComment();
            else if (c == u'/' && At(1) == u'*')
                BlockComment();
            else if (c == u'\'')
                Quoted(u'\'', false);
            else if (c == u'"')
                CheckName(Quoted(u'"', false));
            else if (c == u'$' && !At(1).isDigit())
                DollarQuoted();
            else if (IdentifierStart(c))
                Word();
            else
                ++i_;
        }
    }

private:
    QChar At(qsizetype ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar(); }

    void LineComment()
    {
        while (i_ < s_.size() && s_[i_] != u'\n')
            ++i_;
    }

    // Block comments nest.
    void BlockComment()
    {
        int depth = 0;
        while (i_ < s_.size()) {
            if (s_[i_] == u'/' && At(1) == u'*') {
                ++depth;
                i_ += 2;
            } else if (s_[i_] == u'*' && At(1) == u'/') {
                i_ += 2;
                if (--depth == 0)
                    return;
            } else {
                ++i_;
            }
        }
    }

    // A quoted string or name from its opening quote; a doubled quote stands
    // for one, and in an escape string a backslash takes the next character.
    QString Quoted(QChar quote, bool backslashes)
    {
        QString text;
        ++i_;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (backslashes && c == u'\\') {
                text += At(1);
                i_ += 2;
            } else if (c == quote && At(1) == quote) {
                text += quote;
                i_ += 2;
            } else if (c == quote) {
                ++i_;
                return text;
            } else {
                text += c;
                ++i_;
            }
        }
        return text;
    }

    // "$$...$$" or "$tag$...$tag$"; a lone "$" is passed over.
    void DollarQuoted()
    {
        qsizetype end = i_ + 1;
        while (end < s_.size() && s_[end] != u'$' && IdentifierPart(s_[end]))
            ++end;
        if (end >= s_.size() || s_[end] != u'$' || (end > i_ + 1 && !IdentifierStart(s_[i_ + 1]))) {
            ++i_;
            return;
        }
        const QString tag = s_.mid(i_, end - i_ + 1);
        const qsizetype close = s_.indexOf(tag, end + 1);
        i_ = close < 0 ? s_.size() : close + tag.size();
    }

    void Word()
    {
        const qsizetype start = i_;
        while (i_ < s_.size() && IdentifierPart(s_[i_]))
            ++i_;
        const QString word = s_.mid(start, i_ - start);
        const QChar next = i_ < s_.size() ? s_[i_] : QChar();
        if (word.size() == 1 && (word[0] == u'e' || word[0] == u'E') && next == u'\'') {
            Quoted(u'\'', true);
            return;
        }
        if (word.size() == 1 && (word[0] == u'u' || word[0] == u'U') && next == u'&' && At(1) == u'"')
            throw FreeQueryRefused("names written with Unicode escapes are not allowed");
        CheckName(word);
    }

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

void RefuseNamesOutsideReading(const QString& statement)
{
    NameScan(statement).Run();
}
