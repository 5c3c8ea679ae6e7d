#include "staff/HangulComposer.h"

#include <iterator>

namespace {

// Order of the Unicode syllable arithmetic (syllable = AC00 + (initial * 21 +
// medial) * 28 + final). Medials are U+314F..U+3163 in that order already.
constexpr char16_t kInitials[] = u"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr char16_t kFinals[] = u"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";  // final 1..27
constexpr char16_t kFirstMedial = u'ㅏ';
constexpr char16_t kLastMedial = u'ㅣ';

struct TPair {
    char16_t first;
    char16_t second;
    char16_t joined;
};

constexpr TPair kVowelPairs[] = {
    {u'ㅗ', u'ㅏ', u'ㅘ'}, {u'ㅗ', u'ㅐ', u'ㅙ'}, {u'ㅗ', u'ㅣ', u'ㅚ'}, {u'ㅜ', u'ㅓ', u'ㅝ'},
    {u'ㅜ', u'ㅔ', u'ㅞ'}, {u'ㅜ', u'ㅣ', u'ㅟ'}, {u'ㅡ', u'ㅣ', u'ㅢ'},
};

constexpr TPair kFinalPairs[] = {
    {u'ㄱ', u'ㅅ', u'ㄳ'}, {u'ㄴ', u'ㅈ', u'ㄵ'}, {u'ㄴ', u'ㅎ', u'ㄶ'}, {u'ㄹ', u'ㄱ', u'ㄺ'},
    {u'ㄹ', u'ㅁ', u'ㄻ'}, {u'ㄹ', u'ㅂ', u'ㄼ'}, {u'ㄹ', u'ㅅ', u'ㄽ'}, {u'ㄹ', u'ㅌ', u'ㄾ'},
    {u'ㄹ', u'ㅍ', u'ㄿ'}, {u'ㄹ', u'ㅎ', u'ㅀ'}, {u'ㅂ', u'ㅅ', u'ㅄ'},
};

// Keys a..z of the two-set layout, then the five shifted consonants and two
// shifted vowels; the other shifted keys type their plain jamo.
constexpr char16_t kPlainKeys[] = u"ㅁㅠㅊㅇㄷㄹㅎㅗㅑㅓㅏㅣㅡㅜㅐㅔㅂㄱㄴㅅㅕㅍㅈㅌㅛㅋ";
constexpr TPair kShiftedKeys[] = {
    {u'Q', 0, u'ㅃ'}, {u'W', 0, u'ㅉ'}, {u'E', 0, u'ㄸ'}, {u'R', 0, u'ㄲ'},
    {u'T', 0, u'ㅆ'}, {u'O', 0, u'ㅒ'}, {u'P', 0, u'ㅖ'},
};

int IndexIn(const char16_t* table, std::size_t size, QChar c)
{
    for (std::size_t i = 0; i + 1 < size; ++i)   // size counts the terminating zero
        if (table[i] == c.unicode())
            return static_cast<int>(i);
    return -1;
}

int InitialIndex(QChar c) { return IndexIn(kInitials, std::size(kInitials), c); }
int FinalIndex(QChar c) { return IndexIn(kFinals, std::size(kFinals), c) + 1; }   // 0: none

bool IsVowel(QChar c) { return c.unicode() >= kFirstMedial && c.unicode() <= kLastMedial; }
// Every consonant of the keys can begin a syllable; compound finals arrive
// only by joining.
bool IsConsonant(QChar c) { return InitialIndex(c) >= 0; }

template <std::size_t N>
QChar Join(const TPair (&pairs)[N], QChar first, QChar second)
{
    for (const TPair& p : pairs)
        if (p.first == first.unicode() && p.second == second.unicode())
            return QChar(p.joined);
    return {};
}

// The two halves of a compound final; a plain final has no first half.
std::pair<QChar, QChar> SplitFinal(QChar jong)
{
    for (const TPair& p : kFinalPairs)
        if (p.joined == jong.unicode())
            return {QChar(p.first), QChar(p.second)};
    return {QChar(), jong};
}

}  // namespace

QChar THangulComposer::JamoOfKey(QChar key)
{
    const char16_t k = key.unicode();
    if (k >= u'a' && k <= u'z')
        return QChar(kPlainKeys[k - u'a']);
    if (k >= u'A' && k <= u'Z') {
        for (const TPair& p : kShiftedKeys)
            if (p.first == k)
                return QChar(p.joined);
        return QChar(kPlainKeys[k - u'A']);
    }
    return {};
}

QString THangulComposer::Text(const TSyllable& s)
{
    if (!s.cho.isNull() && !s.jung.isNull()) {
        const int code = 0xAC00 + (InitialIndex(s.cho) * 21 + (s.jung.unicode() - kFirstMedial)) * 28
                         + (s.jong.isNull() ? 0 : FinalIndex(s.jong));
        return QString(QChar(code));
    }
    if (!s.cho.isNull())
        return QString(s.cho);
    if (!s.jung.isNull())
        return QString(s.jung);
    return {};
}

QString THangulComposer::Preedit() const
{
    return Text(current());
}

THangulComposer::TStep THangulComposer::restart(const TSyllable& first)
{
    TStep step{Commit(), {}};
    history_.append(first);
    step.preedit = Preedit();
    return step;
}

THangulComposer::TStep THangulComposer::Input(QChar jamo)
{
    TSyllable s = current();
    if (IsConsonant(jamo)) {
        // A consonant after a lone jamo, or one that cannot end (or join the
        // end of) this syllable, begins the next one.
        if (s.jung.isNull() ? !s.cho.isNull() : s.cho.isNull())
            return restart({jamo, {}, {}});
        if (s.jung.isNull()) {
            s.cho = jamo;
        } else {
            const QChar jong = s.jong.isNull() ? (FinalIndex(jamo) > 0 ? jamo : QChar()) : Join(kFinalPairs, s.jong, jamo);
            if (jong.isNull())
                return restart({jamo, {}, {}});
            s.jong = jong;
        }
        history_.append(s);
        return {{}, Preedit()};
    }
    if (IsVowel(jamo)) {
        if (!s.jong.isNull()) {
            // The final (or its second half) moves on to begin the next syllable.
            const auto [stays, moves] = SplitFinal(s.jong);
            history_.last().jong = stays;
            TStep step = restart({moves, {}, {}});
            history_.append({moves, jamo, {}});
            step.preedit = Preedit();
            return step;
        }
        if (s.jung.isNull()) {
            s.jung = jamo;
        } else {
            const QChar joined = Join(kVowelPairs, s.jung, jamo);
            if (joined.isNull())
                return restart({{}, jamo, {}});
            s.jung = joined;
        }
        history_.append(s);
        return {{}, Preedit()};
    }
    TStep step{Commit(), {}};
    step.commit.append(jamo);
    return step;
}

bool THangulComposer::Backspace()
{
    if (history_.isEmpty())
        return false;
    history_.removeLast();
    return true;
}

QString THangulComposer::Commit()
{
    const QString text = Preedit();
    history_.clear();
    return text;
}

void THangulComposer::Reset()
{
    history_.clear();
}
