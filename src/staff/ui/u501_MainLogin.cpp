/*
 * Adds the store's notices to the login pad on a full-screen window. Each showing sets today's
 * date and, if the server answers, Alrim() loads the list into fixed labels whose Tag holds the
 * notice number. A click on a label comes through eventFilter() to ReadNotice(), which fetches
 * that notice, shows it and reports it as read. AlrimAllCount limits the paging, and the whole
 * notice area is hidden while the user picker is open.
 */
#include "staff/ui/u501_MainLogin.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/uKV_Common.h"

TF501_MainLogin* F501_MainLogin = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

// All pages share one place on the panel, so ShowPage() must keep just one visible. The height of
// 340 holds the last page's 11 rows of 30.
QFrame* MakePage(QWidget* parent, const char* name)
{
    auto* page = new QFrame(parent);
    page->setObjectName(QLatin1String(name));
    page->setGeometry(0, 50, 500, 340);
    return page;
}

}  // namespace

TF501_MainLogin::TF501_MainLogin(QWidget* parent) : TLoginPad(parent)
{
    setObjectName(QStringLiteral("TF501_MainLogin"));
    setFixedSize(1024, 768);
    lb_PosTitle->setGeometry(540, 16, 330, 36);
    lg_Time->setGeometry(880, 16, 100, 36);
    AddButton(-1, QStringLiteral("X"), {980, 8, 36, 36})->setObjectName(QStringLiteral("btn_Close"));
    BuildPad(540, 80);
    AddButton(506, QStringLiteral("공지보기"), {540, 700, 150, 50})->setObjectName(QStringLiteral("btn_RarRam"));
    AddButton(507, QStringLiteral("키보드"), {700, 700, 150, 50})->setObjectName(QStringLiteral("btn_KibordAdd"));

    pan_Note = new QFrame(this);
    pan_Note->setObjectName(QStringLiteral("pan_Note"));
    pan_Note->setGeometry(16, 16, 500, 450);
    auto* title = new QLabel(QStringLiteral("공지사항"), pan_Note);
    title->setGeometry(0, 0, 120, 40);
    title->setFont(QFont(kFontFamily, 15, QFont::Bold));
    NALJA = new QDateEdit(pan_Note);
    NALJA->setObjectName(QStringLiteral("NALJA"));
    NALJA->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    NALJA->setGeometry(200, 4, 150, 34);
    auto* inquiry = new QPushButton(QStringLiteral("조회"), pan_Note);
    inquiry->setObjectName(QStringLiteral("BTN_INQUIRY"));
    inquiry->setGeometry(360, 4, 60, 34);
    inquiry->setAutoDefault(false);
    connect(inquiry, &QPushButton::clicked, this, [this] {
        Log(QStringLiteral("조회"));
        Alrim();
    });

    Panel158 = MakePage(pan_Note, "Panel158");
    Panel170 = MakePage(pan_Note, "Panel170");
    Panel171 = MakePage(pan_Note, "Panel171");
    for (int i = 0; i < kNotices; ++i) {
        // The first two pages take 10 notices each and the last takes 11: i = 14 goes to Panel170,
        // row 4, and i = 30 to Panel171, row 10.
        QFrame* page = i < 10 ? Panel158 : i < 20 ? Panel170 : Panel171;
        const int row = i < 20 ? i % 10 : i - 20;
        img[i] = new QLabel(QStringLiteral("●"), page);
        img[i]->setObjectName(QStringLiteral("img_%1").arg(i + 1));
        img[i]->setGeometry(0, row * 30, 20, 28);
        img[i]->hide();
        lbNotice[i] = new QLabel(page);
        lbNotice[i]->setObjectName(QStringLiteral("lb_Notice%1").arg(i + 1));
        lbNotice[i]->setGeometry(24, row * 30, 470, 28);
        // Tag 0 marks a label without a notice; ReadNotice() ignores clicks on it.
        lbNotice[i]->setProperty("Tag", 0);
        // A QLabel has no clicked signal, so the window watches its mouse presses.
        lbNotice[i]->installEventFilter(this);
    }
    auto* previous = new QPushButton(QStringLiteral("◀"), pan_Note);
    previous->setObjectName(QStringLiteral("btn_PrevPage"));
    previous->setGeometry(340, 400, 70, 40);
    previous->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this, &TF501_MainLogin::PreviousPage);
    auto* next = new QPushButton(QStringLiteral("▶"), pan_Note);
    next->setObjectName(QStringLiteral("btn_NextPage"));
    next->setGeometry(420, 400, 70, 40);
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &TF501_MainLogin::NextPage);
    ShowPage(Panel158);

    EmbeddedWB1 = new QTextBrowser(this);
    EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
    EmbeddedWB1->setGeometry(16, 476, 500, 276);
    // Keeps a click on a link from replacing the notice with another document.
    EmbeddedWB1->setOpenLinks(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
}

void TF501_MainLogin::showEvent(QShowEvent* event)
{
    TLoginPad::showEvent(event);
    move(0, 0);
    // Must come before Alrim(), which asks for the notices of this date. A date chosen in an
    // earlier showing is lost.
    NALJA->setDate(Clock().now().date());
    // Brings the notice area back in case it was hidden when the window was last closed.
    PickerShowing(false);
    // The ping comes first so that a showing without a connection skips the query. The inquiry
    // button calls Alrim() directly, without this test.
    if (CM && CM->CheckPing())
        Alrim();
}

void TF501_MainLogin::ShowPage(QFrame* page)
{
    for (QFrame* p : {Panel158, Panel170, Panel171})
        p->setVisible(p == page);
}

void TF501_MainLogin::Alrim()
{
    if (!gConfig.CnChkSerIn || !DM)
        return;
    // If the query throws, labels, page and count keep the previous list, because they are changed
    // only after the rows have arrived.
    try {
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F4500_POS_NOTICE"),
                                      {Param(QStringLiteral("@FBCMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@FBBUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@FBNUMB"), 0),
                                       Param(QStringLiteral("@NALJA"), NALJA->date().toString(QStringLiteral("yyyyMMdd")))});
        ShowPage(Panel158);
        rows.First();
        // Runs over all labels, not just the rows: with 12 rows, labels 0 to 11 are filled and 12
        // to 30 lose marker, text and Tag from an earlier, longer list.
        for (int i = 0; i < kNotices; ++i, rows.Next()) {
            const bool has = !rows.Eof();
            img[i]->setVisible(has);
            lbNotice[i]->setText(has ? rows.FieldByName(QStringLiteral("FBDATE2")).AsString() + QLatin1Char(' ') +
                                           rows.FieldByName(QStringLiteral("FBTITL")).AsString()
                                     : QString());
            lbNotice[i]->setProperty("Tag", has ? rows.FieldByName(QStringLiteral("FBNUMB")).AsInteger() : 0);
        }
        // The row count may be greater than the number of labels; rows past the last label are not
        // shown. NextPage() only compares it with 10 and 20.
        AlrimAllCount = rows.RowCount();
    } catch (const std::exception& e) {
        LogError("Alrim", e);
    }
}

void TF501_MainLogin::NextPage()
{
    // With 15 notices the second page opens and a further press does nothing; with 25 the third
    // opens too. The else keeps one press from turning two pages. isVisibleTo() asks for the
    // page's state within the panel, whether or not the window itself is on screen.
    if (AlrimAllCount > 10 && Panel158->isVisibleTo(pan_Note))
        ShowPage(Panel170);
    else if (AlrimAllCount > 20 && Panel170->isVisibleTo(pan_Note))
        ShowPage(Panel171);
}

void TF501_MainLogin::PreviousPage()
{
    // No count is needed here, since a later page can only have been reached by way of NextPage().
    if (Panel171->isVisibleTo(pan_Note))
        ShowPage(Panel170);
    else if (Panel170->isVisibleTo(pan_Note))
        ShowPage(Panel158);
}

void TF501_MainLogin::ReadNotice(int i)
{
    const int number = lbNotice[i]->property("Tag").toInt();
    if (!gConfig.CnChkSerIn || !DM || number == 0)
        return;
    Log(lbNotice[i]->text());
    try {
        // Reading and marking share one try block, so a notice whose fetch throws is not reported
        // as read.
        piOpt = number;
        TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F4500_POS_NOTICE"),
                                      {Param(QStringLiteral("@FBCMCD"), gConfig.CompanyCode),
                                       Param(QStringLiteral("@FBBUUT"), gConfig.StoreCode),
                                       Param(QStringLiteral("@FBNUMB"), piOpt),
                                       Param(QStringLiteral("@NALJA"), NALJA->date().toString(QStringLiteral("yyyyMMdd")))});
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Plain text, so any markup in the field shows as characters. Should several rows
            // come, the last one stays, and its number in Edit1 is the one marked below.
            EmbeddedWB1->setPlainText(rows.FieldByName(QStringLiteral("FBTITL")).AsString());
            Edit1->setText(rows.FieldByName(QStringLiteral("FBNUMB")).AsString());
        }
        DM->ServerProc(QStringLiteral("[GP_UPDATE_F4501_CNFM]"),
                       {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                        Param(QStringLiteral("@A_NUMB"), Edit1->text()),
                        Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
    } catch (const std::exception& e) {
        LogError("ReadNotice", e);
    }
}

bool TF501_MainLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kNotices; ++i) {
            if (watched == lbNotice[i]) {
                // The press is used up here. All other events, such as clicks and keys in the
                // pad's edits, must go on to the base class, which does the barcode capture and
                // the choice of edit.
                ReadNotice(i);
                return true;
            }
        }
    }
    return TLoginPad::eventFilter(watched, event);
}

void TF501_MainLogin::PickerShowing(bool showing)
{
    // The base class calls this with true before the picker opens and with false after it closes.
    pan_Note->setVisible(!showing);
    EmbeddedWB1->setVisible(!showing);
}

void TF501_MainLogin::UserPicked()
{
    // The id has just been filled in, so the password is what remains to be typed.
    MakeCurrent(edt_PWD);
}

void TF501_MainLogin::OtherPress(int tag)
{
    // 506 brings the notices back; 507 does nothing.
    if (tag == 506)
        PickerShowing(false);
}
