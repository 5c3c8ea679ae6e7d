/*
 * Writes one row as a batch text and reads such a text back into its table and values. Both
 * directions work from the same TUploadTable, so names, count and order agree. Parsing is a single
 * pass from left to right: ParseUploadBatch asks a Reader for each expected piece in turn, and the
 * first mismatch throws with the position reached. A change to the frame in UploadBatchText has to
 * be made in the parser's word lists as well.
 */
#include "localdb/UploadBatch.h"

namespace {

// The value it's becomes 'it''s', and an empty value becomes ''. Reader::Quoted undoes this.
QString Literal(const QString& value)
{
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// A cursor over the text. The reading methods skip blanks first, then move i_ past what they took,
// so they must be called in the order of the text. It holds a reference, so the text has to
// outlive it.
class Reader {
public:
    explicit Reader(const QString& text) : s_(text) {}

    // The next word (letters, digits, '_') or bracketed name, compared
    // without regard to case.
    void Expect(QStringView word)
    {
        if (Name().compare(word, Qt::CaseInsensitive) != 0)
            Fail(QStringLiteral("\"%1\" expected").arg(word));
    }

    void ExpectChar(QChar c)
    {
        Skip();
        if (i_ >= s_.size() || s_[i_] != c)
            Fail(QStringLiteral("\"%1\" expected").arg(c));
        ++i_;
    }

    // ',' or the closing ')': true after a ','.
    bool More()
    {
        Skip();
        if (i_ < s_.size() && s_[i_] == u',') {
            ++i_;
            return true;
        }
        ExpectChar(u')');
        return false;
    }

    // "[F4100]" and "F4100" both give F4100. Inside brackets everything up to the first "]" is
    // taken, so it is the caller who decides whether the name is acceptable.
    QString Name()
    {
        Skip();
        const int start = i_;
        if (i_ < s_.size() && s_[i_] == u'[') {
            const int end = s_.indexOf(u']', i_);
            if (end < 0)
                Fail(QStringLiteral("\"]\" expected"));
            i_ = end + 1;
            return s_.mid(start + 1, end - start - 1);
        }
        // isLetterOrNumber() accepts letters of any script; the limit of 128 narrows bare words to
        // ASCII.
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_') && s_[i_].unicode() < 128)
            ++i_;
        if (i_ == start)
            Fail(QStringLiteral("a word expected"));
        return s_.mid(start, i_ - start);
    }

    QString Quoted()
    {
        Skip();
        if (i_ >= s_.size() || s_[i_] != u'\'')
            Fail(QStringLiteral("a quoted value expected"));
        QString value;
        // Commas, brackets and blanks inside the quotes are plain text. In 'it''s' the second
        // quote is followed by another, so one quote is added and both are passed; the last quote
        // has no twin and ends the value.
        for (++i_; i_ < s_.size(); ++i_) {
            if (s_[i_] != u'\'') {
                value += s_[i_];
                continue;
            }
            if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                value += u'\'';
                ++i_;
                continue;
            }
            ++i_;
            return value;
        }
        Fail(QStringLiteral("an unterminated value"));
    }

    void End()
    {
        Skip();
        if (i_ != s_.size())
            Fail(QStringLiteral("text after the batch"));
    }

    // Being noreturn, it lets Quoted end without a return value and lets callers go on as if the
    // check had held.
    [[noreturn]] void Fail(const QString& what) const
    {
        throw UploadBatchError(QStringLiteral("upload batch: %1 at position %2").arg(what).arg(i_).toStdString());
    }

private:
    void Skip()
    {
        // Any white space counts, so the carriage returns and the double blank in the frame read
        // like single blanks.
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    const QString& s_;
    int i_ = 0;
};

void Words(Reader& r, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* w : words)
        r.Expect(QStringView(w));
}

} // namespace

QString UploadBatchText(const TUploadTable& table, const QStringList& values)
{
    // Checked before anything is built, since a batch with too few or too many values would be
    // refused by the parser.
    if (values.size() != table.columns.size())
        throw UploadBatchError(QStringLiteral("upload batch: %1 values for the %2 columns of %3")
                                   .arg(values.size()).arg(table.columns.size()).arg(table.table)
                                   .toStdString());
    QStringList literals;
    literals.reserve(values.size());
    for (const QString& v : values)
        literals << Literal(v);
    // The three texts are filled in by one arg() call, so a "%1" or "%2" inside a value is left
    // alone; chained calls would replace it.
    return QStringLiteral("begin try BEGIN TRAN INSERT INTO [%1] (%2) VALUES (%3) COMMIT TRAN END TRY\r"
                          "BEGIN  CATCH\rROLLBACK TRAN\rEND CATCH")
        .arg(table.table, table.columns.join(QStringLiteral(", ")), literals.join(QStringLiteral(", ")));
}

TUploadBatch ParseUploadBatch(const QString& text)
{
    Reader r(text);
    Words(r, {u"begin", u"try", u"BEGIN", u"TRAN", u"INSERT", u"INTO"});
    TUploadBatch batch;
    // The pointer leads into the static upload list, so batch.table remains valid after the Reader
    // and the text are gone.
    batch.table = FindUploadTable(r.Name());
    if (!batch.table)
        r.Fail(QStringLiteral("a table of the upload expected"));
    r.ExpectChar(u'(');
    for (int k = 0;; ++k) {
        const QString name = r.Name();
        // The bound is tested before columns[k] is read, which stops a list that is too long. One
        // that is too short is caught at its closing bracket. Messages count columns from 1.
        if (k >= batch.table->columns.size() || name.compare(batch.table->columns[k], Qt::CaseInsensitive) != 0)
            r.Fail(QStringLiteral("column %1 is not %2's column %3").arg(name, batch.table->table).arg(k + 1));
        if (!r.More()) {
            if (k + 1 != batch.table->columns.size())
                r.Fail(QStringLiteral("%1 columns, not %2").arg(k + 1).arg(batch.table->columns.size()));
            break;
        }
    }
    r.Expect(u"VALUES");
    r.ExpectChar(u'(');
    do {
        batch.values << r.Quoted();
        // Checking inside the loop stops at the first surplus value instead of collecting them
        // all; the test after the loop catches too few.
        if (batch.values.size() > batch.table->columns.size())
            r.Fail(QStringLiteral("more values than columns"));
    } while (r.More());
    if (batch.values.size() != batch.table->columns.size())
        r.Fail(QStringLiteral("%1 values, not %2").arg(batch.values.size()).arg(batch.table->columns.size()));
    Words(r, {u"COMMIT", u"TRAN", u"END", u"TRY", u"BEGIN", u"CATCH", u"ROLLBACK", u"TRAN", u"END", u"CATCH"});
    // Anything but white space after the closing CATCH is refused, so no second statement can
    // follow the batch.
    r.End();
    return batch;
}
