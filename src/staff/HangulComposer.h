#pragma once
// Hangul composition of the two-set (dubeolsik) keyboard, without a screen.
//
// Jamo arrive one at a time as compatibility jamo (U+3131..U+3163, the
// letters printed on the keys). The syllable being composed is the preedit;
// a jamo that cannot join it finishes it and the finished text is returned
// as the commit. The usual rules of the Korean input method apply:
// - an initial, then a medial, then a final; ㅗ ㅜ ㅡ join a second vowel
//   (ㅘ ㅙ ㅚ ㅝ ㅞ ㅟ ㅢ), and ㄱ ㄴ ㄹ ㅂ a second final (ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ
//   ㄾ ㄿ ㅀ ㅄ);
// - a vowel after a final takes the final (the second half of a compound
//   one) as the initial of the next syllable ("안" + ㅕ gives "아녀");
// - ㄸ ㅃ ㅉ never end a syllable, and a lone jamo stands as it is.
// Backspace takes back the last jamo of the preedit, one step at a time in
// the order they were typed (닭 -> 달 -> 다 -> ㄷ -> nothing).
#include <QChar>
#include <QString>
#include <QVector>

class THangulComposer {
public:
    // What a jamo did: the text finished by it and the preedit after it.
    struct TStep {
        QString commit;
        QString preedit;
    };

    // Adds one compatibility jamo. A character that is no jamo finishes the
    // preedit and is returned after it in the commit.
    TStep Input(QChar jamo);
    // Takes back the last jamo; false when nothing was being composed (the
    // field's own backspace then applies).
    bool Backspace();
    // Finishes the syllable: returns it and leaves nothing composed.
    QString Commit();
    // Drops the syllable.
    void Reset();

    QString Preedit() const;
    bool IsComposing() const { return !history_.isEmpty(); }

    // The jamo on a key of the two-set layout: `key` is the Latin letter of
    // the key, a capital for the shifted key (R gives ㄲ, O gives ㅒ; a
    // shifted key without a jamo of its own gives the plain one). A null
    // character for anything else.
    static QChar JamoOfKey(QChar key);

private:
    // The jamo of the syllable as compatibility jamo; null where it has none.
    struct TSyllable {
        QChar cho;
        QChar jung;
        QChar jong;
    };

    TSyllable current() const { return history_.isEmpty() ? TSyllable{} : history_.last(); }
    // Finishes the current syllable and starts another with `first`.
    TStep restart(const TSyllable& first);

    static QString Text(const TSyllable& s);

    // Every state of the current syllable, one per jamo typed.
    QVector<TSyllable> history_;
};
