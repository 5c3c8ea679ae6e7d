// The print option asked when a table's changed order is closed: each button
// answers its own result and leaves its click trail.
#include "screens/sale/dialogs/u610_PrintOption.h"

#include "SaleDialogFixture.h"
#include "controls/TavroImgBtn.h"
#include "platform/ModalResult.h"

#include <QLabel>

namespace {

// Shows the print option dialog and checks that each of its four buttons closes it with its own
// modal result and logs its own caption. A second test checks the dialog's size and how the
// buttons lie relative to each other.
class PrintOptionDialog : public SaleDialogTest {};

TEST_F(PrintOptionDialog, EachButtonAnswersItsResultAndLogsItsCaption)
{
    // One dialog serves all four cases, so each round also proves that it can be shown again after
    // closing.
    TF610_PRINTOPTION dlg;
    struct Case {
        TTavroImgBtn* button;
        int result;
        const char* caption;
    };
    const Case cases[] = {
        {dlg.BTN_YES, mrYes, "인쇄하고저장"},
        {dlg.BTN_NO, mrNo, "인쇄없이저장"},
        {dlg.BTN_IGNORE, mrIgnore, "저장안함"},
        {dlg.BTN_CANCEL, mrCancel, "취소"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Show(dlg);
        EXPECT_EQ(dlg.lb_Message->text(), QStringLiteral("변경된 주문 내역을 저장하시겠읍니까?"));
        EXPECT_EQ(c.button->Caption(), QString::fromUtf8(c.caption));
        Tap(c.button);
        EXPECT_EQ(dlg.result(), c.result);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(LogLines().last(), QStringLiteral("TF610_PRINTOPTION:") + QString::fromUtf8(c.caption));
    }
    // Four taps leave exactly four lines, so showing the dialog logs nothing itself.
    EXPECT_EQ(LogLines().size(), 4);
}

TEST_F(PrintOptionDialog, HasItsSizeAndButtonsInTwoRows)
{
    TF610_PRINTOPTION dlg;
    Show(dlg);
    const QImage img = Picture(dlg, QStringLiteral("TF610_PRINTOPTION"));
    // The picture is measured in device pixels, so the logical size is scaled by its ratio: at 2
    // it would be 914 by 544.
    EXPECT_EQ(img.size(), QSize(457, 272) * img.devicePixelRatio());
    EXPECT_EQ(dlg.BTN_YES->size(), QSize(165, 65));
    EXPECT_EQ(dlg.BTN_YES->y(), dlg.BTN_NO->y());
    EXPECT_LT(dlg.BTN_YES->x(), dlg.BTN_NO->x());
    EXPECT_EQ(dlg.BTN_IGNORE->y(), dlg.BTN_CANCEL->y());
    EXPECT_GT(dlg.BTN_IGNORE->y(), dlg.BTN_YES->y());
    EXPECT_LT(dlg.BTN_IGNORE->x(), dlg.BTN_CANCEL->x());
}

} // namespace
