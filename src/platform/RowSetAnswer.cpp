/*
 * Reads a row-set answer with one cursor that moves forward over the bytes and gives up at the
 * first thing that is not plain. Header must run first, as it sets the column count NextRow holds
 * each row to. ReadPlainRowSet loops over NextRow on the calling thread and drops what it has on a
 * fault. PlainRowBatches runs the same loop on a thread of its own: full batches pass to Take
 * through a short queue, and used ones come back the same way to be freed. The state both threads
 * touch lies in Shared, under its mutex.
 */
#include "platform/RowSetAnswer.h"

#include <QByteArrayView>
#include <QChar>

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// A reader that gives up (returns false) at the first thing outside the plain form.
class PlainReader {
public:
    // Keeps pointers into the text, not a copy, so the bytes must stay in place as long as the
    // reader reads.
    explicit PlainReader(std::string_view json) : p_(json.data()), end_(json.data() + json.size()) {}

    // {"columns": [...], "rows": [ — false when the answer does not begin so.
    bool Header(QStringList& columns)
    {
        if (!literal('{') || !key("columns") || !literal('['))
            return false;
        // An empty list is settled here, since the loop wants at least one name; ["a",] therefore
        // fails in text() after the comma.
        if (!literal(']')) {
            do {
                QString name;
                if (!text(name))
                    return false;
                columns << name;
            } while (literal(','));
            if (!literal(']'))
                return false;
        }
        columns_ = int(columns.size());
        // One slot per column before the first row, because value() indexes repeats_ by the cell's
        // position.
        repeats_.resize(size_t(columns_));
        return literal(',') && key("rows") && literal('[');
    }

    // The rows after the header, without reading them: every '[' outside a
    // text begins one while the answer stays plain.
    int RowsAhead() const
    {
        // The cursor stands past the '[' that opens "rows", so that one is not counted:
        // [1,"a["],[2,"b"]]} gives 2. Only a copy of the cursor moves; the count is right only
        // between Header and the first NextRow.
        int rows = 0;
        for (const char* q = p_; q < end_; ++q) {
            if (*q == '[') {
                ++rows;
            } else if (*q == '"') {
                // A backslash takes the next byte with it, so an escaped quote does not end the
                // text.
                for (++q; q < end_ && *q != '"'; ++q) {
                    if (*q == '\\')
                        ++q;
                }
            }
        }
        return rows;
    }

    enum class Step { Row, End, Fault };

    // The next row after the header; End after the last one, the answer closed.
    Step NextRow(QVariantList& row)
    {
        // Only the first row may come without a comma. "[]" ends at once, and [[1],] faults
        // because a '[' must follow the comma.
        if (first_) {
            first_ = false;
            if (literal(']'))
                return closed();
        } else if (!literal(',')) {
            return literal(']') ? closed() : Step::Fault;
        }
        row.clear();
        row.reserve(columns_);
        if (!literal('['))
            return Step::Fault;
        if (!literal(']')) {
            do {
                // The size is tested before the value is read, which also keeps the index into
                // repeats_ in range. With two columns, [1,2,3] faults before the 3 and [1] at the
                // final comparison.
                if (row.size() == columns_ || !value(row))
                    return Step::Fault;
            } while (literal(','));
            if (!literal(']'))
                return Step::Fault;
        }
        return row.size() == columns_ ? Step::Row : Step::Fault;
    }

private:
    // End is given only when nothing but blanks follows the '}', so a further key or trailing text
    // is a fault.
    Step closed()
    {
        if (!literal('}'))
            return Step::Fault;
        blanks();
        return p_ == end_ ? Step::End : Step::Fault;
    }

    void blanks()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // On false only blanks have been passed, so a caller can try another character at the same
    // place.
    bool literal(char c)
    {
        blanks();
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    // Skips no blanks, and the cut by substr keeps the comparison inside the text when fewer bytes
    // are left.
    bool word(std::string_view w)
    {
        if (std::string_view(p_, size_t(end_ - p_)).substr(0, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }

    // The name is compared byte for byte: a key spelled with escapes is not plain. A failed key
    // may leave the cursor moved, so it is not tried again.
    bool key(std::string_view name)
    {
        blanks();
        if (p_ == end_ || *p_ != '"')
            return false;
        ++p_;
        return word(name) && word("\"") && literal(':');
    }

    bool hex4(char16_t& unit)
    {
        if (end_ - p_ < 4)
            return false;
        unit = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            const char c = *p_;
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            unit = char16_t(unit * 16 + digit);
        }
        return true;
    }

    // Text without escapes is taken in one piece; with escapes it is built up.
    bool text(QString& out)
    {
        blanks();
        if (p_ == end_ || *p_ != '"')
            return false;
        const char* const start = ++p_;
        bool ascii = true;
        while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c < 0x20)
                return false;
            // Below 0x80 Latin-1 and UTF-8 agree, so pure ASCII can skip the UTF-8 check and
            // decoding.
            ascii = ascii && c < 0x80;
            ++p_;
        }
        if (p_ == end_)
            return false;
        if (*p_ == '"') {
            const QByteArrayView bytes(start, p_ - start);
            ++p_;
            if (ascii) {
                out = QString::fromLatin1(bytes);   // "" stays empty text, not a null one
                return true;
            }
            // fromUtf8 would replace bad bytes instead of failing, so they are looked for first.
            if (!bytes.isValidUtf8())
                return false;
            out = QString::fromUtf8(bytes);
            return true;
        }
        p_ = start;
        return escapedText(out);
    }

    // Starts just after the opening quote. Bytes gather in plain until an escape or the closing
    // quote, so a character of several bytes is decoded whole.
    bool escapedText(QString& out)
    {
        QByteArray plain;   // UTF-8 between escapes
        out.clear();
        const auto flush = [&]() {
            if (plain.isEmpty())
                return true;
            if (!QByteArrayView(plain).isValidUtf8())
                return false;
            out += QString::fromUtf8(plain);
            plain.clear();
            return true;
        };
        while (p_ < end_) {
            const char c = *p_++;
            if (c == '"')
                return flush();
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                plain += c;
                continue;
            }
            // What came before the escape must reach out first, as the escaped character is
            // appended to out directly.
            if (p_ == end_ || !flush())
                return false;
            switch (*p_++) {
            case '"': out += u'"'; break;
            case '\\': out += u'\\'; break;
            case '/': out += u'/'; break;
            case 'b': out += u'\b'; break;
            case 'f': out += u'\f'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u': {
                char16_t unit = 0;
                if (!hex4(unit))
                    return false;
                if (!QChar::isSurrogate(unit)) {
                    out += QChar(unit);
                    break;
                }
                // Only a whole pair; the general reader decides about half of one.
                char16_t low = 0;
                if (!QChar::isHighSurrogate(unit) || !word("\\u") || !hex4(low) || !QChar::isLowSurrogate(low))
                    return false;
                out += QChar(unit);
                out += QChar(low);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(QVariantList& row)
    {
        // value() sends everything here that starts no text or word, so a nested '[' or '{' is
        // refused for want of digits.
        const char* const start = p_;
        const auto digits = [this] {
            const char* from = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            return p_ - from;
        };
        if (p_ < end_ && *p_ == '-')
            ++p_;
        const char* const whole = p_;
        const auto wholeDigits = digits();
        // 0 and 0.5 pass, 007 does not.
        if (wholeDigits == 0 || (*whole == '0' && wholeDigits > 1))
            return false;
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            integral = false;
            if (digits() == 0)
                return false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            integral = false;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (digits() == 0)
                return false;
        }
        // A whole number too large for qint64 falls through and is read as a double.
        if (integral) {
            qint64 n = 0;
            if (std::from_chars(start, p_, n).ec == std::errc()) {
                row.append(QVariant(n));
                return true;
            }
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(start, p_, d);
        if (ec != std::errc() || end != p_)
            return false;
        // Whole numbers are counts and codes, kept exact as the general reader keeps them.
        constexpr double limit = 9223372036854775808.0;   // 2^63
        // The range is tested before the cast, which is undefined outside it; 2^63 itself does not
        // fit, -2^63 does. So 1.5e3 is stored as qint64 1500, 0.25 as a double.
        if (std::trunc(d) == d && d >= -limit && d < limit)
            row.append(QVariant(qint64(d)));
        else
            row.append(QVariant(d));
        return true;
    }

    bool value(QVariantList& row)
    {
        blanks();
        if (p_ == end_)
            return false;
        switch (*p_) {
        case '"': {
            // A column often repeats the text of the row before (codes,
            // kinds, times): that text is shared instead of made again.
            Repeat& last = repeats_[row.size()];
            const char* const start = p_;
            // The stored piece includes both quotes, so "A" cannot match the start of "AB". An
            // empty piece means the column has had no text yet, and would match anything.
            if (std::string_view(p_, size_t(end_ - p_)).substr(0, last.json.size()) == last.json
                && !last.json.empty()) {
                p_ += last.json.size();
                row.append(QVariant(last.text));
                return true;
            }
            QString s;
            if (!text(s))
                return false;
            last = {std::string_view(start, size_t(p_ - start)), s};
            row.append(QVariant(std::move(s)));
            return true;
        }
        case 'n':
            // The value goes in before the word is checked; on false the whole row is given up, so
            // the extra cell does not matter.
            row.append(QVariant());
            return word("null");
        case 't':
            row.append(QVariant(true));
            return word("true");
        case 'f':
            row.append(QVariant(false));
            return word("false");
        default:
            return number(row);
        }
    }

    // Stays as it is when a null or a number comes between, so "A", null, "A" still shares one
    // text.
    struct Repeat {
        std::string_view json;   // the quoted text as it stands in the answer
        QString text;
    };

    const char* p_;
    const char* const end_;
    int columns_ = 0;
    bool first_ = true;
    std::vector<Repeat> repeats_;   // per column
};

} // namespace

std::optional<TRowSet> ReadPlainRowSet(std::string_view json)
{
    PlainReader reader(json);
    QStringList columns;
    if (!reader.Header(columns))
        return std::nullopt;
    QVector<QVariantList> rows;
    for (QVariantList row;;) {
        switch (reader.NextRow(row)) {
        case PlainReader::Step::Row:
            rows.append(std::move(row));
            break;
        case PlainReader::Step::End:
            return TRowSet(std::move(columns), std::move(rows));
        case PlainReader::Step::Fault:
            return std::nullopt;
        }
    }
}

// One condition serves both directions: the reading thread waits on it for room, Take for rows or
// the end.
struct PlainRowBatches::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QVector<QVariantList>> ready;
    std::vector<QVector<QVariantList>> spent;           // given back, freed by the reading thread
    PlainReader::Step last = PlainReader::Step::Row;   // the reading's end once it is not Row
    bool stop = false;
};

// Header and count are done on the calling thread, so Columns and RowCount need no lock. batchRows
// must be at least 1, since the reading ends only through a row it tries to read.
std::unique_ptr<PlainRowBatches> PlainRowBatches::Open(std::string_view json, int batchRows)
{
    auto reader = std::make_unique<PlainReader>(json);
    QStringList columns;
    if (!reader->Header(columns))
        return nullptr;
    std::unique_ptr<PlainRowBatches> batches(new PlainRowBatches);
    batches->columns_ = std::move(columns);
    batches->rowCount_ = reader->RowsAhead();
    batches->shared_ = std::make_unique<Shared>();
    batches->reading_ = std::thread([shared = batches->shared_.get(), reader = std::move(reader), batchRows] {
        // Two batches ahead at most: the rows already used leave the heap
        // they held to the ones after, and rows read far ahead of their use
        // would only add to the heap's peak.
        constexpr size_t kAhead = 2;
        PlainReader::Step step = PlainReader::Step::Row;
        while (step == PlainReader::Step::Row) {
            QVector<QVariantList> rows;
            rows.reserve(batchRows);
            // 300 rows in batches of 128 come as 128, 128 and 44. With 256 the third batch is
            // empty and only the end is recorded.
            for (QVariantList row; rows.size() < batchRows;) {
                step = reader->NextRow(row);
                if (step != PlainReader::Step::Row)
                    break;
                rows.append(std::move(row));
            }
            // Declared outside the locked block so that the used rows are freed after the mutex is
            // released.
            std::vector<QVector<QVariantList>> spent;
            {
                std::unique_lock lock(shared->mutex);
                shared->changed.wait(lock, [shared] { return shared->stop || shared->ready.size() < kAhead; });
                if (shared->stop)
                    return;
                // The rows and the step are published under one lock, so Take cannot see the end
                // without the rows read before it.
                if (!rows.isEmpty())
                    shared->ready.push_back(std::move(rows));
                shared->last = step;
                shared->changed.notify_all();
                spent.swap(shared->spent);
            }
        }
    });
    return batches;
}

// The thread uses Shared and the text, so it is joined before either may go. It looks at stop only
// between batches and finishes the one it is reading.
PlainRowBatches::~PlainRowBatches()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    reading_.join();
}

PlainRowBatches::Next PlainRowBatches::Take(QVector<QVariantList>& rows)
{
    std::unique_lock lock(shared_->mutex);
    if (!rows.isEmpty())
        shared_->spent.push_back(std::move(rows));
    shared_->changed.wait(lock, [this] { return !shared_->ready.empty() || shared_->last != PlainReader::Step::Row; });
    // Queued rows come before the outcome, so those read ahead of a fault are still handed over.
    // At End or NotPlain rows comes back empty.
    if (!shared_->ready.empty()) {
        rows = std::move(shared_->ready.front());
        shared_->ready.pop_front();
        shared_->changed.notify_all();
        return Next::Rows;
    }
    return shared_->last == PlainReader::Step::End ? Next::End : Next::NotPlain;
}

// Can be true while batches still wait in the queue: the text is finished with, the rows are not.
bool PlainRowBatches::ReadToEnd() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->last == PlainReader::Step::End;
}
