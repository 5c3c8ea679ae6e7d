#include "platform/RowSetAnswer.h"

#include <QByteArrayView>
#include <QChar>

#include <charconv>
#include <cmath>
#include <vector>

namespace {

// A reader that gives up (returns false) at the first thing outside the plain form.
class PlainReader {
public:
    explicit PlainReader(std::string_view json) : p_(json.data()), end_(json.data() + json.size()) {}

    std::optional<TRowSet> Read()
    {
        QStringList columns;
        QVector<QVariantList> rows;
        if (!literal('{') || !key("columns") || !literal('['))
            return std::nullopt;
        if (!literal(']')) {
            do {
                QString name;
                if (!text(name))
                    return std::nullopt;
                columns << name;
            } while (literal(','));
            if (!literal(']'))
                return std::nullopt;
        }
        repeats_.resize(size_t(columns.size()));
        if (!literal(',') || !key("rows") || !literal('['))
            return std::nullopt;
        if (!literal(']')) {
            do {
                QVariantList row;
                row.reserve(columns.size());
                if (!literal('['))
                    return std::nullopt;
                if (!literal(']')) {
                    do {
                        if (row.size() == columns.size() || !value(row))
                            return std::nullopt;
                    } while (literal(','));
                    if (!literal(']'))
                        return std::nullopt;
                }
                if (row.size() != columns.size())
                    return std::nullopt;
                rows.append(std::move(row));
            } while (literal(','));
            if (!literal(']'))
                return std::nullopt;
        }
        if (!literal('}'))
            return std::nullopt;
        blanks();
        if (p_ != end_)
            return std::nullopt;
        return TRowSet(std::move(columns), std::move(rows));
    }

private:
    void blanks()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool literal(char c)
    {
        blanks();
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool word(std::string_view w)
    {
        if (std::string_view(p_, size_t(end_ - p_)).substr(0, w.size()) != w)
            return false;
        p_ += w.size();
        return true;
    }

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
            if (!bytes.isValidUtf8())
                return false;
            out = QString::fromUtf8(bytes);
            return true;
        }
        p_ = start;
        return escapedText(out);
    }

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

    struct Repeat {
        std::string_view json;   // the quoted text as it stands in the answer
        QString text;
    };

    const char* p_;
    const char* const end_;
    std::vector<Repeat> repeats_;   // per column
};

} // namespace

std::optional<TRowSet> ReadPlainRowSet(std::string_view json)
{
    return PlainReader(json).Read();
}
