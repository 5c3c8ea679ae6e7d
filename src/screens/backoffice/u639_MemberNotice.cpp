/*
 * Runs the dialog in which staff list, read, write, answer and delete posts through server
 * procedures, each post addressed to a set of branches. cds_F4503_s holds the posts and VIR_TABLE
 * the branches with their ticks; touching a post copies its fields into the editor and loads its
 * own branches into VIR_TABLE. Button presses meet in ButtonClick, which branches on the button's
 * tag and sets pi_option for a new post, a change or a reply; Save later turns that option into
 * the number and sequence it sends. Browsing shows btn_SAVE only after such an option has been
 * set.
 */
#include "screens/backoffice/u639_MemberNotice.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/HttpGet.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/SystemClock.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/backoffice/BoardFiles.h"
#include "staff/ui/u403_keyboard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>

#include <exception>

namespace {

const QString kLogPrefix = QStringLiteral("TF639_MemberNotice:");
const QString kFontFamily = QStringLiteral("NanumGothic");
// Both the stored value and the visible mark of a ticked branch: the CHK column shows it as it
// stands, and an empty string means not ticked. TargetList compares with exactly this text, so the
// branches loaded for a post count as chosen only if their CHK carries the same mark.
const QString kCheck = QStringLiteral("V");
// The columns cds_F4503_s is filled with. Some feed the grid; the others are there for PostField,
// such as ori_title for the editor or cbadnb for the author check, so a field newly read through
// PostField has to be listed here as well.
const QStringList kPostFields{QStringLiteral("CBNUMB"), QStringLiteral("CBTITL"), QStringLiteral("CBWRER"),
                              QStringLiteral("CBDATE"), QStringLiteral("ori_title"), QStringLiteral("CBCONT"),
                              QStringLiteral("cbgubn"), QStringLiteral("cbroute"), QStringLiteral("cbcmcd"),
                              QStringLiteral("cbseq"), QStringLiteral("cbadnb")};
// The order matters: BranchReload builds its rows by position as mark, branch code and branch
// name, so a change of order here needs the same change there.
const QStringList kBranchFields{QStringLiteral("CHK"), QStringLiteral("BUUT"), QStringLiteral("BUUT_NAME")};

void Info(const QString& message)
{
    PosDialog(message, dtInfo, 2000);
}

// A refused password arrives as an ordinary exception, so it is told apart from other failures by
// its text alone. The match is case-sensitive; with any other wording Save and Delete fall back to
// their general failure message.
bool IsWrongPassword(const std::exception& e)
{
    return QString::fromUtf8(e.what()).contains(QLatin1String("wrong password"));
}

} // namespace

// BuildControls runs first because it binds VIR_TABLE to its grid before the table is filled
// below. The rights are read once for the life of the dialog, while the posts are read again each
// time showEvent runs for a real opening.
TF639_MemberNotice::TF639_MemberNotice(QWidget* parent) : QDialog(parent)
{
    // The object name is also the selector in the style sheet below, which keeps the background to
    // this dialog; renaming one without the other loses the colour.
    setObjectName(QStringLiteral("F639_MemberNotice"));
    setWindowTitle(QStringLiteral("직원 공지사항"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog#F639_MemberNotice { background: #e9eef5; }"));
    BuildControls();
    // FormCreate: the empty branch table and the rights.
    FillTable(VIR_TABLE, TRowSet(kBranchFields, {}), kBranchFields);
    ReadRights();
}

// Places the controls at fixed coordinates on the 1024 by 768 form. The buttons share one handler,
// so a new one needs a tag in the enum and a case in ButtonClick rather than a slot of its own.
void TF639_MemberNotice::BuildControls()
{
    auto* title = new QLabel(QStringLiteral("직원 게시판"), this);
    title->setGeometry(20, 8, 300, 44);
    title->setFont(QFont(kFontFamily, 22, QFont::Bold));
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 12, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    IDATE = new QDateEdit(this);
    IDATE->setObjectName(QStringLiteral("IDATE"));
    IDATE->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    IDATE->setGeometry(330, 12, 140, 40);
    BTN_INQUIRY = button(QStringLiteral("BTN_INQUIRY"), QStringLiteral("조회"), tagInquiry, {480, 10, 100, 44});
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose, {884, 10, 120, 44});

    grid_MemberNotice1 = new TTavroGrid(this);
    grid_MemberNotice1->setObjectName(QStringLiteral("grid_MemberNotice1"));
    grid_MemberNotice1->setGeometry(20, 62, 560, 300);
    grid_MemberNotice1->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                   | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_MemberNotice1->SetReadOnly(true);
    grid_MemberNotice1->Columns().Add(QStringLiteral("CBNUMB"), QStringLiteral("번호"), 50);
    grid_MemberNotice1->Columns().Add(QStringLiteral("CBTITL"), QStringLiteral("제   목"), 290);
    grid_MemberNotice1->Columns().Add(QStringLiteral("CBWRER"), QStringLiteral("작성자"), 90);
    grid_MemberNotice1->Columns().Add(QStringLiteral("CBDATE"), QStringLiteral("등록일"), 100);
    grid_MemberNotice1->SetDataSource(&cds_F4503_s);
    // The position of the touch is not used: the handler works on whatever row of cds_F4503_s is
    // current when the button is released.
    grid_MemberNotice1->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_MemberNotice1MouseUp();
    };
    button(QStringLiteral("btn_Up1"), QStringLiteral("▲"), tagUp1, {586, 62, 44, 146});
    button(QStringLiteral("btn_Down1"), QStringLiteral("▼"), tagDown1, {586, 216, 44, 146});

    CHK_ALL = new QCheckBox(QStringLiteral("전체"), this);
    CHK_ALL->setObjectName(QStringLiteral("CHK_ALL"));
    CHK_ALL->setGeometry(650, 62, 120, 30);
    // Bound to clicked and not to a state change, so only a user's press rewrites the branch
    // marks; setting the box from code would leave them alone.
    connect(CHK_ALL, &QCheckBox::clicked, this, [this] { CHK_ALLClick(); });
    grid_JijemAll = new TTavroGrid(this);
    grid_JijemAll->setObjectName(QStringLiteral("grid_JijemAll"));
    grid_JijemAll->setGeometry(650, 96, 300, 266);
    grid_JijemAll->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                              | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_JijemAll->SetReadOnly(true);
    grid_JijemAll->Columns().Add(QStringLiteral("CHK"), QString(), 40).Title().SetAlignment(taCenter);
    grid_JijemAll->Columns().Add(QStringLiteral("BUUT_NAME"), QStringLiteral("지  점  명"), 240);
    grid_JijemAll->SetDataSource(&VIR_TABLE);
    grid_JijemAll->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_JijemAllCellClick();
    };
    button(QStringLiteral("btn_JijemAllUp"), QStringLiteral("▲"), tagJijemUp, {956, 96, 48, 128});
    button(QStringLiteral("btn_JijemAllDown"), QStringLiteral("▼"), tagJijemDown, {956, 234, 48, 128});

    const auto label = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(left, top, 80, 36);
        l->setFont(QFont(kFontFamily, 12, QFont::Bold));
    };
    const auto edit = [this](const QString& name, const QRect& place) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setGeometry(place);
        return e;
    };
    label(QStringLiteral("글쓴이"), 20, 376);
    EDT_WRITER = edit(QStringLiteral("EDT_WRITER"), {100, 376, 200, 36});
    label(QStringLiteral("비밀번호"), 320, 376);
    EDT_PASSWORD = edit(QStringLiteral("EDT_PASSWORD"), {400, 376, 180, 36});
    EDT_PASSWORD->setEchoMode(QLineEdit::Password);
    chk_magam = new QCheckBox(QStringLiteral("마감게시"), this);
    chk_magam->setObjectName(QStringLiteral("chk_magam"));
    chk_magam->setGeometry(600, 376, 120, 36);
    label(QStringLiteral("제목"), 20, 418);
    edt_Title = edit(QStringLiteral("edt_Title"), {100, 418, 620, 36});
    label(QStringLiteral("내용"), 20, 460);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(100, 460, 620, 200);
    label(QStringLiteral("첨부화일"), 20, 668);
    // Starts without a caption. Touching a post writes the attachment's name here, and
    // OpenAttachment reads it back from the caption, so this text is data and must not be
    // decorated or translated.
    BTN_OPEN = button(QStringLiteral("BTN_OPEN"), QString(), tagOpen, {100, 668, 620, 36});

    btn_NEW = button(QStringLiteral("btn_NEW"), QStringLiteral("신 규"), tagNew, {740, 418, 130, 56});
    btn_CHANGE = button(QStringLiteral("btn_CHANGE"), QStringLiteral("수 정"), tagChange, {876, 418, 130, 56});
    BTN_REPLY = button(QStringLiteral("BTN_REPLY"), QStringLiteral("답 글"), tagReply, {740, 482, 130, 56});
    BTN_DELETE = button(QStringLiteral("BTN_DELETE"), QStringLiteral("삭 제"), tagDelete, {876, 482, 130, 56});
    btn_SAVE = button(QStringLiteral("btn_SAVE"), QStringLiteral("저 장"), tagSave, {740, 546, 130, 56});
    BTN_CAN = button(QStringLiteral("BTN_CAN"), QStringLiteral("취 소"), tagCancel, {876, 546, 130, 56});

    // The panel overlaps both grids and the editor. It is created after them, which puts it on top
    // among its siblings, and OpenAttachment raises it again when it is shown.
    PNN_ROUTE = new QWidget(this);
    PNN_ROUTE->setObjectName(QStringLiteral("PNN_ROUTE"));
    PNN_ROUTE->setGeometry(300, 86, 700, 600);
    PNN_ROUTE->setStyleSheet(QStringLiteral("QWidget#PNN_ROUTE { background: white; border: 2px solid #3d4b60; }"));
    EmbeddedWB1 = new QTextBrowser(PNN_ROUTE);
    EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
    EmbeddedWB1->setGeometry(8, 52, 684, 540);
    EmbeddedWB1->setOpenLinks(false);   // links are shown, never followed
    TavroImgBtn1 = MakeBackOfficeButton(PNN_ROUTE, QStringLiteral("TavroImgBtn1"), QStringLiteral("✕"), tagCloseViewer,
                                        {648, 6, 44, 40});
    // This button is a child of the panel and not of the form, so it is made without the helper
    // above and needs its own connection to the shared handler.
    connect(TavroImgBtn1, &QPushButton::clicked, this, [this] { ButtonClick(TavroImgBtn1); });
    PNN_ROUTE->hide();
    // Must stay behind the creation of the buttons: Browsing uses their pointers, which have no
    // value until they are assigned here.
    Browsing(true);
}

// Asks for the rights of the signed-on user to the board. The three flags start as false and are
// set only from a returned row, so an empty answer and a failed call both end with no rights and
// the notice at the bottom.
void TF639_MemberNotice::ReadRights()
{
    try {
        const TRowSet rights = DM->ServerProc(QStringLiteral("GP_SELECT_F0030_AUTHORIZEUNIQUE"),
                                              {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                               Param(QStringLiteral("A_ADNB"), gConfig.CnUserID),
                                               Param(QStringLiteral("A_PGID"), QStringLiteral("F00_COMMUNITYBOARD"))});
        if (!rights.IsEmpty()) {
            CanRead = rights.FieldByName(QStringLiteral("pareau")).AsInteger() != 0;
            CanWrite = rights.FieldByName(QStringLiteral("pawrau")).AsInteger() != 0;
            CanDelete = rights.FieldByName(QStringLiteral("padeau")).AsInteger() != 0;
            // Leaving here skips the notice for a user who has a row, even if all three of its
            // flags are 0; in that case each command gives its own refusal.
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF639_MemberNotice.FormCreate Error:") + QString::fromUtf8(e.what()));
    }
    PosDialog(QStringLiteral("직원 게시판 사용 권한이 없습니다."), dtInfo, 3000);
}

void TF639_MemberNotice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Stopping here keeps the chosen date, the typed password and the list position from
    // being reset in the middle of work.
    if (event->spontaneous())
        return;
    // The date has to be set before ListRead below, which sends IDATE as the day to list.
    IDATE->setDate(Clock().now().date());
    EDT_PASSWORD->clear();
    PNN_ROUTE->hide();
    EDT_WRITER->setFocus();
    // The board is written on through the on-screen keyboard below it.
    if (F403_keyboard) {
      F403_keyboard->CurrEdit = EDT_WRITER;
      F403_keyboard->move(7, 486);
      F403_keyboard->pCurrForm = this;
      F403_keyboard->show();
    }
    // Errors are caught here because a show event does not pass through ButtonClick and its
    // handler. The dialog then stays open without a fresh list, and the inquiry button can try
    // again.
    if (CanRead) {
        try {
            ListRead();
            Browsing(true);
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF639_MemberNotice.FormShow Error:") + QString::fromUtf8(e.what()));
            Info(QStringLiteral("게시판을 불러오지 못했습니다."));
        }
    }
}

// QDialog sends accept, reject and a closed window through done as well, so the keyboard goes away
// however the dialog ends.
void TF639_MemberNotice::done(int r) {
  if (F403_keyboard && F403_keyboard->isVisible())
    F403_keyboard->close();
  QDialog::done(r);
}

// Replaces the post list with the server's answer for this store and the date in IDATE. Exceptions
// are left to the callers: showEvent has its own handler, and the calls from Save, Delete and the
// buttons end in the one of ButtonClick.
void TF639_MemberNotice::ListRead()
{
    const TRowSet rows = DM->ServerProc(
        QStringLiteral("GP_SELECT_F4503_COMMUNITYBOARDLIST"),
        {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
         Param(QStringLiteral("@A_DATE"), DateKey(IDATE->date())), Param(QStringLiteral("@A_RCNT"), QStringLiteral("1000")),
         Param(QStringLiteral("@A_NUMB"), 0), Param(QStringLiteral("@A_SEQ"), 0)});
    FillTable(cds_F4503_s, rows, kPostFields);
}

// Fills the branch list with the company's branches, none of them ticked. This drops the branches
// of a post touched earlier, which a new post or a reply must not inherit.
void TF639_MemberNotice::BranchReload()
{
    const TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F0100_JijemAll"),
                                        {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode)});
    // An empty answer leaves the present branch table as it is, marks included.
    if (rows.IsEmpty())
        return;
    QVector<QVariantList> branches;
    // The empty first value is the CHK column: the procedure's rows carry no mark that is used
    // here, so each branch starts unticked.
    for (int r = 0; r < rows.RowCount(); ++r)
        branches.append({QString(), rows.Value(r, QStringLiteral("buut")), rows.Value(r, QStringLiteral("buut_name"))});
    FillTable(VIR_TABLE, TRowSet(kBranchFields, branches), kBranchFields);
}

// Switches between reading (true) and writing (false). While writing, the commands that would
// start something else or reload the list are hidden and the save button takes their place.
void TF639_MemberNotice::Browsing(bool on)
{
    for (QPushButton* b : {BTN_INQUIRY, btn_NEW, btn_CHANGE, BTN_DELETE, BTN_REPLY})
        b->setVisible(on);
    // Cancel stays in both modes: while writing it drops the entry, while reading it empties the
    // editor and reloads the lists.
    BTN_CAN->setVisible(true);
    btn_SAVE->setVisible(!on);
}

void TF639_MemberNotice::ClearEditor()
{
    edt_Title->clear();
    EDT_PASSWORD->clear();
    Memo1->clear();
    EDT_WRITER->clear();
}

// True only when the list is open and has a row. It is false after the new-post command, which
// closes the list, so code that reads the current post asks here first.
bool TF639_MemberNotice::HasPost() const
{
    return cds_F4503_s.Active() && !cds_F4503_s.IsEmpty();
}

// Reads one column of the current list row as text; numbers are converted by the callers. The cast
// is needed because FieldByName is not const, and nothing is written through it.
QString TF639_MemberNotice::PostField(const QString& name) const
{
    return const_cast<TVirtualTable&>(cds_F4503_s).FieldByName(name).AsString();
}

// Shows the current post in the editor. The password is emptied and not filled in, so whoever
// changes or deletes the post has to type it.
void TF639_MemberNotice::grid_MemberNotice1MouseUp()
{
    if (!HasPost())
        return;
    PNN_ROUTE->hide();
    edt_Title->setText(PostField(QStringLiteral("ori_title")));
    Memo1->setPlainText(PostField(QStringLiteral("CBCONT")));
    EDT_WRITER->setText(PostField(QStringLiteral("CBWRER")));
    EDT_PASSWORD->clear();
    // The value 2 marks a closing post. Save writes the same code back, 2 for a ticked box and 1
    // otherwise, so the two places must agree.
    chk_magam->setChecked(PostField(QStringLiteral("cbgubn")) == u"2");
    BTN_OPEN->setText(PostField(QStringLiteral("cbroute")));
    // The company code comes from the post's own row here, whereas the update further down sends
    // the terminal's configured code.
    const TRowSet branches = DM->ServerProc(QStringLiteral("GP_SELECT_F4504_COMMUNITYBOARDLIST"),
                                            {Param(QStringLiteral("A_CMCD"), PostField(QStringLiteral("cbcmcd"))),
                                             Param(QStringLiteral("A_NUMB"), PostField(QStringLiteral("CBNUMB")).toInt()),
                                             Param(QStringLiteral("A_SEQ"), PostField(QStringLiteral("cbseq")).toInt())});
    // Without branch rows the table keeps what it had, and the update below is not sent either.
    if (branches.IsEmpty())
        return;
    FillTable(VIR_TABLE, branches, kBranchFields);
    // Sends this store's code together with the post's number and sequence. The post is already on
    // the screen by now, so a failure is only logged and does not disturb the reader.
    try {
        DM->ServerProc(QStringLiteral("GP_UPDATE_F4504_COMMUNITYCNFM"),
                       {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                        Param(QStringLiteral("@A_NUMB"), PostField(QStringLiteral("CBNUMB")).toInt()),
                        Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                        Param(QStringLiteral("@A_SEQ"), PostField(QStringLiteral("cbseq")).toInt())});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F639_MemberNotice.grid_MemberNotice1MouseUp Error:") + QString::fromUtf8(e.what()));
    }
}

// Flips the mark of the current branch: V becomes empty, and anything else becomes V.
void TF639_MemberNotice::grid_JijemAllCellClick()
{
    if (!VIR_TABLE.Active() || VIR_TABLE.IsEmpty())
        return;
    const QString now = VIR_TABLE.FieldByName(QStringLiteral("CHK")).AsString() == kCheck ? QString() : kCheck;
    VIR_TABLE.Edit();
    VIR_TABLE.FieldByName(QStringLiteral("CHK")).SetAsString(now);
    VIR_TABLE.Post();
}

void TF639_MemberNotice::CHK_ALLClick()
{
    if (!VIR_TABLE.Active())
        return;
    const QString mark = CHK_ALL->isChecked() ? kCheck : QString();
    // The walk moves the table's cursor and ends behind the last row, so First afterwards brings
    // the list back to its top.
    for (VIR_TABLE.First(); !VIR_TABLE.Eof(); VIR_TABLE.Next()) {
        VIR_TABLE.Edit();
        VIR_TABLE.FieldByName(QStringLiteral("CHK")).SetAsString(mark);
        VIR_TABLE.Post();
    }
    VIR_TABLE.First();
    UpdateLog(kLogPrefix + CHK_ALL->text());
}

// Joins the ticked branch codes with commas and adds the own store if it is not among them. With
// store 0012, ticks on 0003 and 0005 give "0003,0005,0012".
QString TF639_MemberNotice::TargetList() const
{
    auto& branches = const_cast<TVirtualTable&>(VIR_TABLE);
    QStringList chosen;
    bool ownChosen = false;
    if (branches.Active()) {
        // RecordView counts from 1 and reads a row without moving the cursor, so the highlighted
        // branch stays where the user left it.
        for (int r = 1; r <= branches.RecordCount(); ++r) {
            const TRecordView row = branches.RecordView(r);
            if (row.AsString(QStringLiteral("CHK")) != kCheck)
                continue;
            chosen << row.AsString(QStringLiteral("BUUT"));
            ownChosen = ownChosen || chosen.last() == gConfig.StoreCode;
        }
    }
    if (!ownChosen) {
        chosen << gConfig.StoreCode;
        // A size of 1 here means that nothing was ticked and the list holds just the own store. In
        // company 0035 such a post also goes to 0001: store 0012 without ticks gives "0012,0001".
        if (chosen.size() == 1 && gConfig.CompanyCode == u"0035")
            chosen << QStringLiteral("0001");
    }
    // Drops blank codes, for example that of a store without a configured code. The result can
    // then be empty, which Save refuses.
    chosen.removeAll(QString());
    return chosen.join(u',');
}

// Checks the right, then the fields, then the targets, and sends one procedure call for new posts,
// changes and replies alike; only the number and sequence differ. Returns false whenever nothing
// was confirmed as stored, and the editor keeps its text.
bool TF639_MemberNotice::Save()
{
    if (!CanWrite) {
        Info(QStringLiteral("저장 권한이 없습니다."));
        return false;
    }
    // Gives the message, puts the cursor into the field at fault and returns false, so that each
    // check below can end Save in one statement.
    const auto refuse = [](const QString& message, QWidget* focus) {
        Info(message);
        focus->setFocus();
        return false;
    };
    if (EDT_WRITER->text().isEmpty())
        return refuse(QStringLiteral("글쓴이를 반드시 입력바랍니다."), EDT_WRITER);
    if (EDT_PASSWORD->text().isEmpty())
        return refuse(QStringLiteral("비밀번호를 반드시 입력바랍니다."), EDT_PASSWORD);
    if (EDT_PASSWORD->text().size() > 8)
        return refuse(QStringLiteral("비밀번호가 8자리를 초과했습니다."), EDT_PASSWORD);
    if (edt_Title->text().isEmpty())
        return refuse(QStringLiteral("제목을 반드시 입력바랍니다."), edt_Title);
    if (Memo1->toPlainText().isEmpty())
        return refuse(QStringLiteral("내용을 반드시 입력바랍니다."), Memo1);
    QString targets = TargetList();
    if (targets.isEmpty()) {
        Info(QStringLiteral("하나 이상의 지점을 반드시 선택하셔야 합니다."));
        return false;
    }
    // Number and sequence tell the procedure which post is meant. A new post sends 0 and 0, a
    // change sends both values of the current row, and a reply sends the row's number with
    // kReplySeq in place of a sequence. For a reply to post 57 that is 57 and 99999.
    if (pi_option == moNew) {
        Numb = 0;
        seq = 0;
    } else if (pi_option == moChange && HasPost()) {
        Numb = PostField(QStringLiteral("CBNUMB")).toInt();
        seq = PostField(QStringLiteral("cbseq")).toInt();
    } else if (pi_option == moReply && HasPost()) {
        Numb = PostField(QStringLiteral("CBNUMB")).toInt();
        seq = kReplySeq;
    }
    // A closing post in company 0035 goes to 0001 alone, whatever was ticked. This has to follow
    // TargetList, whose result it replaces.
    if (chk_magam->isChecked() && gConfig.CompanyCode == u"0035")
        targets = QStringLiteral("0001");
    try {
        DM->ServerProc(
            QStringLiteral("GP_INSERT_F4503_COMMUNITYBOARD"),
            {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
             Param(QStringLiteral("@A_TARGET"), targets),
             Param(QStringLiteral("@A_NUMB"), Numb), Param(QStringLiteral("@A_ADNB"), gConfig.CnUserID),
             Param(QStringLiteral("@A_SEQ"), seq), Param(QStringLiteral("@A_TITL"), edt_Title->text()),
             Param(QStringLiteral("@A_ROUTE"), QString()), Param(QStringLiteral("@A_CONT"), Memo1->toPlainText()),
             Param(QStringLiteral("@A_WORK"), gConfig.CnUserID), Param(QStringLiteral("@A_PGID"), QStringLiteral("F639_MemberNotice")),
             Param(QStringLiteral("@A_WRITER"), EDT_WRITER->text()), Param(QStringLiteral("@A_PASSWORD"), EDT_PASSWORD->text()),
             Param(QStringLiteral("@A_GUBUN"), chk_magam->isChecked() ? QStringLiteral("2") : QStringLiteral("1"))});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F639_MemberNotice.btn_SAVEClick Error:") + QString::fromUtf8(e.what()));
        if (IsWrongPassword(e))
            return refuse(QStringLiteral("비밀번호가 다릅니다."), EDT_PASSWORD);
        Info(QStringLiteral("저장하지 못했습니다. 다시 시도해 주세요."));
        return false;
    }
    Info(QStringLiteral("정상적으로 저장되었습니다."));
    ListRead();
    Browsing(true);
    return true;
}

// Deletes the current post after the right, the author and the password field have been checked,
// and asks for confirmation last, so nobody confirms a deletion that would be refused here anyway.
bool TF639_MemberNotice::Delete()
{
    if (!CanDelete) {
        Info(QStringLiteral("삭제 권한이 없습니다."));
        return false;
    }
    if (!HasPost())
        return false;
    if (PostField(QStringLiteral("cbadnb")) != gConfig.CnUserID) {
        Info(QStringLiteral("글쓴이 본인만 삭제할 수 있읍니다."));
        return false;
    }
    // An empty password is refused with the same words as a wrong one, without a call to the
    // server.
    if (EDT_PASSWORD->text().isEmpty()) {
        Info(QStringLiteral("비밀번호가 다릅니다."));
        EDT_PASSWORD->setFocus();
        return false;
    }
    if (PosDialog(QStringLiteral("정말로 삭제하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    try {
        DM->ServerProc(QStringLiteral("GP_DELETE_F4503_COMMUNITYBOARD"),
                       {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                        Param(QStringLiteral("A_NUMB"), PostField(QStringLiteral("CBNUMB")).toInt()),
                        Param(QStringLiteral("A_SEQ"), PostField(QStringLiteral("cbseq")).toInt()),
                        Param(QStringLiteral("A_ADNB"), gConfig.CnUserID),
                        Param(QStringLiteral("A_PASSWORD"), EDT_PASSWORD->text())});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F639_MemberNotice.BTN_DELETEClick Error:") + QString::fromUtf8(e.what()));
        if (IsWrongPassword(e)) {
            Info(QStringLiteral("비밀번호가 다릅니다."));
            EDT_PASSWORD->setFocus();
        } else {
            Info(QStringLiteral("삭제하지 못했습니다. 다시 시도해 주세요."));
        }
        return false;
    }
    Info(QStringLiteral("정상적으로 삭제되었습니다."));
    // Takes the place of an earlier option, so a change or reply begun before no longer stands in
    // pi_option.
    pi_option = moDeleted;
    ListRead();
    ClearEditor();   // the deleted post's text goes with it
    return true;
}

// An attachment is one file name of the head office's file area, fetched
// over https and shown in the panel; no other program is started for it.
void TF639_MemberNotice::OpenAttachment()
{
    const QString name = BTN_OPEN->text();
    if (name.isEmpty())
        return;
    // Both conditions are needed before an address is built: the name must pass as a single file
    // name, and a base address must be known.
    const QString address = BoardFilesAddress(gsHomeDir);
    if (!IsPlainFileName(name) || address.isEmpty()) {
        Info(QStringLiteral("첨부화일을 열 수 없습니다."));
        return;
    }
    // Lower case makes the test independent of how the name was typed: PRICES.XLS is refused just
    // like prices.xls.
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"))) {
        Info(QStringLiteral("엑셀 첨부화일은 이 화면에서 볼 수 없습니다."));
        return;
    }
    try {
        QString base = address;
        if (!base.endsWith(u'/'))
            base += u'/';
        // Encoding the name turns blanks, Korean letters and reserved characters into plain ASCII,
        // so it stays one path segment: "a b.html" becomes "a%20b.html". For the same reason the
        // Latin-1 conversion loses nothing.
        const QByteArray bytes = HttpGet(base + QString::fromLatin1(QUrl::toPercentEncoding(name)), 20000);
        EmbeddedWB1->setHtml(QString::fromUtf8(bytes));
        PNN_ROUTE->move(300, 86);
        PNN_ROUTE->show();
        PNN_ROUTE->raise();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF639_MemberNotice.BTN_OPENClick Error:") + QString::fromUtf8(e.what()));
        Info(QStringLiteral("첨부화일을 열 수 없습니다."));
    }
}

// The single entry for the buttons. A case that ends with break reaches the log line at the
// bottom; one that returns, because it was refused or had nothing to do, is not logged there.
// Exceptions from the server calls end in the handler below.
void TF639_MemberNotice::ButtonClick(QPushButton* button)
{
    // A button without the property gives 0, and since the tags start at 1 it falls to the default
    // case and does nothing.
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagInquiry:
            if (!CanRead) {
                Info(QStringLiteral("조회 권한이 없습니다."));
                return;
            }
            ListRead();
            Browsing(true);
            break;
        case tagNew:
            if (!CanWrite) {
                Info(QStringLiteral("신규 등록  권한이 없습니다."));
                return;
            }
            pi_option = moNew;
            // Closing the list leaves no current post, so the new one cannot be mixed up with a
            // selected one. Cancel or a completed save reads the list again.
            cds_F4503_s.Close();
            ClearEditor();
            EDT_WRITER->setFocus();
            BranchReload();
            Browsing(false);
            break;
        case tagChange:
            if (!CanWrite) {
                Info(QStringLiteral("수정 권한이 없습니다."));
                return;
            }
            if (!HasPost())
                return;
            // Only the author may change a post. The check comes before pi_option is set, so a
            // refusal leaves the screen in reading mode.
            if (PostField(QStringLiteral("cbadnb")) != gConfig.CnUserID) {
                Info(QStringLiteral("글쓴이 본인만 수정할 수 있읍니다."));
                return;
            }
            pi_option = moChange;
            // Title, text and branch marks stay as the starting point of the change; only the
            // password has to be typed again.
            EDT_PASSWORD->clear();
            Browsing(false);
            break;
        case tagReply:
            if (!CanWrite) {
                Info(QStringLiteral("답글 권한이 없습니다."));
                return;
            }
            if (!HasPost())
                return;
            // Sequence 0 is the first post of a thread, and replies carry another one, so a reply
            // cannot be answered in turn.
            if (PostField(QStringLiteral("cbseq")).toInt() != 0) {
                Info(QStringLiteral("처음 게시글에만 답글을 올릴 수 있습니다."));
                return;
            }
            pi_option = moReply;
            // The editor is emptied, but the list stays open, unlike for a new post: Save takes
            // the thread's number from its current row.
            ClearEditor();
            EDT_WRITER->setFocus();
            BranchReload();
            Browsing(false);
            break;
        case tagSave:
            if (!Save())
                return;
            break;
        case tagDelete:
            if (!Delete())
                return;
            break;
        case tagCancel:
            // A user without the reading right gets no list here either, but the editor and
            // branches are still reset.
            if (CanRead)
                ListRead();
            ClearEditor();
            BranchReload();
            EDT_WRITER->setFocus();
            Browsing(true);
            break;
        case tagOpen:
            OpenAttachment();
            return;
        case tagCloseViewer:
            PNN_ROUTE->hide();
            return;
        case tagUp1:
        case tagDown1:
            if (!cds_F4503_s.Active())
                return;
            grid_MemberNotice1->setFocus();
            MoveBy(cds_F4503_s, tag == tagUp1 ? -10 : 10);
            break;
        case tagJijemUp:
        case tagJijemDown:
            if (!VIR_TABLE.Active())
                return;
            grid_JijemAll->setFocus();
            MoveBy(VIR_TABLE, tag == tagJijemUp ? -10 : 10);
            break;
        case tagClose:
            done(mrCancel);
            break;
        default:
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF639_MemberNotice.ButtonClick Error:") + QString::fromUtf8(e.what()));
        Info(QStringLiteral("본사와 연결할 수 없습니다."));
        return;
    }
    UpdateLog(kLogPrefix + button->text());
}
