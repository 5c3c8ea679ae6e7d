#include "platform/SqlScript.h"

namespace SqlScript {
namespace {

enum class Kind { Space, Word, Quoted, Comment, Semicolon, Colon, Other };

struct Token {
    Kind kind;
    qsizetype start;
    qsizetype end;   // one past the last character
};

// PostgreSQL counts every character beyond ASCII as a letter of a name.
bool isWordStart(QChar c)
{
    return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c.unicode() >= 0x80;
}

bool isWordChar(QChar c)
{
    return isWordStart(c) || c.isDigit() || c == u'$';
}

class Lexer {
public:
    explicit Lexer(const QString& text) : t_(text) {}

    bool atEnd() const { return pos_ >= t_.size(); }

    Token next()
    {
        const qsizetype start = pos_;
        const QChar c = t_[pos_];
        const Kind kind = scan(c);
        return {kind, start, pos_};
    }

private:
    QChar at(qsizetype i) const { return i < t_.size() ? t_[i] : QChar(); }

    Kind scan(QChar c)
    {
        if (c.isSpace()) {
            while (!atEnd() && t_[pos_].isSpace())
                ++pos_;
            return Kind::Space;
        }
        if (c == u'\'') {
            quoted(u'\'', false);
            return Kind::Quoted;
        }
        if (c == u'"') {
            quoted(u'"', false);
            return Kind::Quoted;
        }
        if (c == u'-' && at(pos_ + 1) == u'-') {
            const qsizetype eol = t_.indexOf(u'\n', pos_);
            pos_ = eol < 0 ? t_.size() : eol;
            return Kind::Comment;
        }
        if (c == u'/' && at(pos_ + 1) == u'*') {
            blockComment();
            return Kind::Comment;
        }
        if (c == u'$' && dollarQuote())
            return Kind::Quoted;
        if (isWordStart(c) || c.isDigit()) {
            const qsizetype start = pos_;
            while (!atEnd() && (isWordChar(t_[pos_]) || (c.isDigit() && t_[pos_] == u'.')))
                ++pos_;
            if (pos_ - start == 1 && (c == u'e' || c == u'E') && at(pos_) == u'\'') {
                quoted(u'\'', true);
                return Kind::Quoted;
            }
            return Kind::Word;
        }
        ++pos_;
        if (c == u';')
            return Kind::Semicolon;
        if (c == u':')
            return Kind::Colon;
        return Kind::Other;
    }

    // From the opening quote at pos_ to past the closing one; a doubled quote
    // stays inside, and with backslashes a backslash hides the next character.
    void quoted(QChar quote, bool backslashes)
    {
        ++pos_;
        while (!atEnd()) {
            const QChar c = t_[pos_++];
            if (backslashes && c == u'\\') {
                ++pos_;
            } else if (c == quote) {
                if (at(pos_) != quote)
                    return;
                ++pos_;
            }
        }
        pos_ = t_.size();
    }

    void blockComment()
    {
        int depth = 0;
        while (!atEnd()) {
            if (t_[pos_] == u'/' && at(pos_ + 1) == u'*') {
                ++depth;
                pos_ += 2;
            } else if (t_[pos_] == u'*' && at(pos_ + 1) == u'/') {
                pos_ += 2;
                if (--depth == 0)
                    return;
            } else {
                ++pos_;
            }
        }
    }

    // "$$" or "$tag$" opens a quote that the same delimiter closes; "$1" is
    // no quote.
    bool dollarQuote()
    {
        qsizetype i = pos_ + 1;
        if (i < t_.size() && isWordStart(t_[i])) {
            while (i < t_.size() && isWordChar(t_[i]) && t_[i] != u'$')
                ++i;
        }
        if (at(i) != u'$')
            return false;
        const QString delimiter = t_.mid(pos_, i + 1 - pos_);
        const qsizetype close = t_.indexOf(delimiter, i + 1);
        pos_ = close < 0 ? t_.size() : close + delimiter.size();
        return true;
    }

    const QString& t_;
    qsizetype pos_ = 0;
};

QVector<Token> tokens(const QString& text)
{
    QVector<Token> result;
    Lexer lexer(text);
    while (!lexer.atEnd())
        result.append(lexer.next());
    return result;
}

} // namespace

QStringList Split(const QString& script)
{
    QStringList statements;
    qsizetype start = 0;
    bool hasCode = false;
    const auto flush = [&](qsizetype end) {
        if (hasCode)
            statements.append(script.mid(start, end - start).trimmed());
        hasCode = false;
    };
    for (const Token& token : tokens(script)) {
        if (token.kind == Kind::Semicolon) {
            flush(token.start);
        } else if (token.kind != Kind::Space && token.kind != Kind::Comment) {
            // A statement begins at its first code: comments before it stay out.
            if (!hasCode)
                start = token.start;
            hasCode = true;
        }
    }
    flush(script.size());
    return statements;
}

BoundStatement Bind(const QString& statement)
{
    BoundStatement bound;
    const QVector<Token> list = tokens(statement);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Token& token = list[i];
        const bool parameter = token.kind == Kind::Colon && i + 1 < list.size()
            && list[i + 1].kind == Kind::Word && isWordStart(statement[list[i + 1].start])
            && (i == 0 || list[i - 1].kind != Kind::Colon);
        if (parameter) {
            const Token& name = list[++i];
            bound.parameters.append(statement.mid(name.start, name.end - name.start));
            bound.text += u'?';
        } else if (token.kind == Kind::Comment) {
            bound.text += u' ';
        } else {
            bound.text += QStringView(statement).mid(token.start, token.end - token.start);
        }
    }
    bound.text = bound.text.trimmed();
    return bound;
}

} // namespace SqlScript
