// The staff notice board from the sale screen ("직원공지"): a post written
// at the head office with its password kept only as a hash, then deleted by
// its author with that password.
#include "Journey.h"

namespace {

// Drives one post through its whole life at the till's window and checks the result in the head
// office's F4503 table, not only on the screen. The title ties the steps together: the test types
// it, Posts() finds the row by it, and the window must show it again before the deletion goes
// ahead.
class NoticeBoard : public Journey {
protected:
    // Matches on the exact title, so the text bound here and the one typed in the test must change
    // together.
    TRows Posts()
    {
        return office.Rows(QStringLiteral("SELECT CBNUMB, CBSEQ, CBBUUT, CBADNB, CBTITL, CBCONT, CBWRER, CBPSWD, CBGUBN "
                                          "FROM F4503 WHERE CBCMCD = '9999' AND CBTITL = ?"),
                           {QStringLiteral("주말 청소 안내")});
    }

    void TypeInto(const QString& field, const QString& text)
    {
        till.Press(QStringLiteral("F639_MemberNotice/") + field);
        till.Type(text, QStringLiteral("F639_MemberNotice/") + field);
    }
};

TEST_F(NoticeBoard, APostIsWrittenAndDeletedByItsAuthor)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/text=직원공지"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F639_MemberNotice"), 20000)) << till.Log().toStdString();

    till.Press(QStringLiteral("F639_MemberNotice/btn_NEW"));
    TypeInto(QStringLiteral("EDT_WRITER"), QStringLiteral("김점장"));
    TypeInto(QStringLiteral("EDT_PASSWORD"), QStringLiteral("clean123"));
    TypeInto(QStringLiteral("edt_Title"), QStringLiteral("주말 청소 안내"));
    TypeInto(QStringLiteral("Memo1"), QStringLiteral("토요일 마감 후 대청소"));
    till.Press(QStringLiteral("F639_MemberNotice/btn_SAVE"));
    Noted(QStringLiteral("정상적으로 저장되었습니다."));

    const TRows stored = Eventually([this] { return Posts(); });
    // Stops the test on an empty result, because first() below needs at least one row; two rows
    // would mean the post was stored twice.
    ASSERT_EQ(stored.size(), 1);
    const QVariantMap& post = stored.first();
    EXPECT_EQ(post.value(QStringLiteral("CBBUUT")).toString(), QStringLiteral("9999"));
    // Typed nowhere in the window: the till supplies this value itself, like CBBUUT and CBGUBN.
    EXPECT_EQ(post.value(QStringLiteral("CBADNB")).toString(), QStringLiteral("00000100"));
    EXPECT_EQ(post.value(QStringLiteral("CBWRER")).toString(), QStringLiteral("김점장"));
    EXPECT_EQ(post.value(QStringLiteral("CBCONT")).toString(), QStringLiteral("토요일 마감 후 대청소"));
    EXPECT_EQ(post.value(QStringLiteral("CBGUBN")).toString(), QStringLiteral("1"));
    const QString hash = post.value(QStringLiteral("CBPSWD")).toString();
    EXPECT_FALSE(hash.contains(QStringLiteral("clean123")));
    // "$argon2" begins the encoded hash of argon2i, argon2d and argon2id alike, so a change of
    // variant still passes.
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2"))) << hash.toStdString();

    // The newest post heads the list; its author deletes it with the password.
    till.Press(QStringLiteral("F639_MemberNotice/grid_MemberNotice1"), QPoint(100, 35));
    // Proves that the press on the grid opened this post before anything is deleted.
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F639_MemberNotice/edt_Title"), QStringLiteral("주말 청소 안내")));
    TypeInto(QStringLiteral("EDT_PASSWORD"), QStringLiteral("clean123"));
    till.Press(QStringLiteral("F639_MemberNotice/BTN_DELETE"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("정말로 삭제하시겠습니까?")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    Noted(QStringLiteral("정상적으로 삭제되었습니다."));
    // Read once, without Eventually: the row must already be gone when the success notice has
    // appeared.
    EXPECT_TRUE(Posts().isEmpty());

    till.Press(QStringLiteral("F639_MemberNotice/btnClose"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F639_MemberNotice")));
}

}  // namespace
