// Two-set Hangul composition: key sequences as a Korean user types them.
#include <gtest/gtest.h>

#include "staff/HangulComposer.h"

namespace {

// Types `keys` as a field with the composer in front of it would see them:
// letters are the keys of the two-set layout (capitals shifted), '<' is
// backspace, anything else finishes the syllable and is typed as it is.
struct TTyped {
    QString text;      // committed into the field
    QString preedit;   // still being composed
};

TTyped Type(const QString& keys)
{
    THangulComposer composer;
    QString text;
    for (const QChar key : keys) {
        if (key == u'<') {
            if (!composer.Backspace())
                text.chop(1);
            continue;
        }
        const QChar jamo = THangulComposer::JamoOfKey(key);
        const THangulComposer::TStep step = composer.Input(jamo.isNull() ? key : jamo);
        text += step.commit;
        EXPECT_EQ(step.preedit, composer.Preedit()) << keys.toStdString();
    }
    return {text, composer.Preedit()};
}

struct TCase {
    const char* keys;
    const char16_t* text;
    const char16_t* preedit;
};

void Check(const TCase& c)
{
    SCOPED_TRACE(c.keys);
    const TTyped typed = Type(QString::fromLatin1(c.keys));
    EXPECT_EQ(typed.text, QString::fromUtf16(c.text));
    EXPECT_EQ(typed.preedit, QString::fromUtf16(c.preedit));
}

TEST(HangulComposer, ComposesSyllablesAndMovesTheFinalOnBeforeAVowel)
{
    const TCase cases[] = {
        {"gksrmf", u"한", u"글"},
        {"gksrmf ", u"한글 ", u""},
        {"dkssud", u"안", u"녕"},
        {"dkssudgktpdy.", u"안녕하세요.", u""},
        {"rk", u"", u"가"},
        {"r", u"", u"ㄱ"},
        {"k", u"", u"ㅏ"},
        {"rr", u"ㄱ", u"ㄱ"},          // two initials: the first stands alone
        {"kr", u"ㅏ", u"ㄱ"},          // a consonant after a lone vowel begins anew
        {"kk", u"ㅏ", u"ㅏ"},
        {"rkk", u"가", u"ㅏ"},         // no compound: the vowel stands alone
        {"dkd", u"", u"앙"},
        {"dkdk", u"아", u"아"},        // the final becomes the next initial
        {"Rk", u"", u"까"},
        {"Rkt", u"", u"깟"},
        {"dkE", u"아", u"ㄸ"},         // ㄸ ㅃ ㅉ never end a syllable
        {"dkQ", u"아", u"ㅃ"},
        {"dkW", u"아", u"ㅉ"},
        {"dkT", u"", u"았"},          // ㅆ and ㄲ do
        {"dkR", u"", u"앆"},
        {"ML", u"", u"ㅢ"},            // shift without a jamo of its own: the plain one
        {"Ek", u"", u"따"},
        {"dO", u"", u"얘"},
        {"dP", u"", u"예"},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(HangulComposer, JoinsCompoundVowels)
{
    const TCase cases[] = {
        {"rhk", u"", u"과"},  {"rho", u"", u"괘"},  {"rhl", u"", u"괴"},   {"rnj", u"", u"궈"},
        {"rnp", u"", u"궤"},  {"rnl", u"", u"귀"},  {"dml", u"", u"의"},   {"hk", u"", u"ㅘ"},
        {"rhkd", u"", u"광"}, {"rhkl", u"과", u"ㅣ"},   // a third vowel does not join
        {"rkl", u"가", u"ㅣ"},  // ㅏ takes no second vowel
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(HangulComposer, JoinsCompoundFinalsAndSplitsThemBeforeAVowel)
{
    const TCase cases[] = {
        {"dkrt", u"", u"앇"}, {"dksw", u"", u"앉"}, {"dksg", u"", u"않"}, {"ekfr", u"", u"닭"},
        {"dkfa", u"", u"앎"}, {"dkfq", u"", u"앏"}, {"dkft", u"", u"앐"}, {"dkfx", u"", u"앑"},
        {"dkfv", u"", u"앒"}, {"dkfg", u"", u"앓"}, {"dkqt", u"", u"앖"},
        {"ekfrl", u"달", u"기"},        // 닭 + ㅣ: the second half moves on
        {"dksgk", u"안", u"하"},        // 않 + ㅏ
        {"dkqtj", u"압", u"서"},        // 앖 + ㅓ
        {"dksgdk", u"않", u"아"},       // ㅇ joins no final: 않 is finished
        {"dkfrt", u"앍", u"ㅅ"},        // no third final
        {"dkrr", u"악", u"ㄱ"},         // ㄱㄱ is no compound
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(HangulComposer, BackspaceTakesBackOneJamoAtATime)
{
    const TCase cases[] = {
        {"gks<", u"", u"하"},
        {"gks<<", u"", u"ㅎ"},
        {"gks<<<", u"", u""},
        {"ekfr<", u"", u"달"},          // compound final: its second half first
        {"ekfr<<<", u"", u"ㄷ"},
        {"rhk<", u"", u"고"},           // compound vowel: its second half first
        {"rhk<<", u"", u"ㄱ"},
        {"dkssud<", u"안", u"녀"},       // only the syllable still composing
        {"dkssud<<<", u"안", u""},
        {"dkssud<<<<", u"", u""},        // then the field's own backspace
        {"ekfrl<", u"달", u"ㄱ"},         // the moved half stays where it went
        {"gks<s", u"", u"한"},          // composing goes on after a backspace
        {"rhk<k", u"", u"과"},
        {"ab <", u"뮤", u""},           // after the space: the field's backspace
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(HangulComposer, OtherCharactersFinishTheSyllable)
{
    THangulComposer composer;
    composer.Input(u'ㅎ');
    composer.Input(u'ㅏ');
    const THangulComposer::TStep step = composer.Input(u'1');
    EXPECT_EQ(step.commit, QString::fromUtf16(u"하1"));
    EXPECT_TRUE(step.preedit.isEmpty());
    EXPECT_FALSE(composer.IsComposing());

    // A compound jamo is not typed by any key: it is taken as it is.
    composer.Input(u'ㄱ');
    EXPECT_EQ(composer.Input(u'ㄳ').commit, QString::fromUtf16(u"ㄱㄳ"));
}

TEST(HangulComposer, CommitAndResetEndTheSyllable)
{
    THangulComposer composer;
    EXPECT_FALSE(composer.IsComposing());
    EXPECT_FALSE(composer.Backspace());
    EXPECT_TRUE(composer.Commit().isEmpty());

    composer.Input(u'ㄱ');
    composer.Input(u'ㅏ');
    EXPECT_TRUE(composer.IsComposing());
    EXPECT_EQ(composer.Commit(), QString::fromUtf16(u"가"));
    EXPECT_FALSE(composer.IsComposing());

    composer.Input(u'ㄴ');
    composer.Reset();
    EXPECT_FALSE(composer.IsComposing());
    EXPECT_TRUE(composer.Preedit().isEmpty());
}

TEST(HangulComposer, KeysOfTheTwoSetLayout)
{
    const QString plain = QString::fromUtf16(u"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ");
    const QString shifted = QString::fromUtf16(u"ㅃㅉㄸㄲㅆㅛㅕㅑㅒㅖㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ");
    const QString keys = "qwertyuiopasdfghjklzxcvbnm";
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(THangulComposer::JamoOfKey(keys[i]), plain[i]) << i;
        EXPECT_EQ(THangulComposer::JamoOfKey(keys[i].toUpper()), shifted[i]) << i;
    }
    for (const QChar other : QString("1 ,.;ㄱ가"))
        EXPECT_TRUE(THangulComposer::JamoOfKey(other).isNull());
}

}  // namespace
