/*
 * Shows the notices in two stages, each stage with its own table and grid. Search reads the list,
 * a touch on the list reads that one notice into the second table, and a touch on the second grid
 * copies its title and text into the boxes. Both server reads go through Read, which turns a
 * failure into a log line, a message and false, so no exception reaches the event handlers from
 * there. The on-screen keyboard, if there is one, opens and closes together with the board.
 */
#include "shell/ui/u640_Notification.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kLogPrefix = QStringLiteral("TF640_Notification:");
const QString kFont = QStringLiteral("NanumGothic");
// Both tables are filled with this list of fields, so a name used in a grid column or in
// FieldByName below has to appear here as well.
const QStringList kFields{QStringLiteral("FBNUMB"), QStringLiteral("FBTITL"), QStringLiteral("s_buut_name"),
                          QStringLiteral("FBDATE"), QStringLiteral("FBROUTE"), QStringLiteral("FBCONT")};

// The table stays the caller's; the grid only shows it, one whole row selected at a time and
// without editing.
TTavroGrid* Grid(QWidget* parent, const QString& name, const QRect& place, TVirtualTable* table)
{
    auto* grid = new TTavroGrid(parent);
    grid->setObjectName(name);
    grid->setGeometry(place);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->SetReadOnly(true);
    grid->SetDataSource(table);
    return grid;
}

} // namespace

TF640_Notification::TF640_Notification(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F640_Notification"));
    setWindowTitle(QStringLiteral("직원 공지사항"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 639);
    setFont(QFont(kFont, 11));
    setStyleSheet(QStringLiteral("QDialog#F640_Notification { background: #e9eef5; }"));
    auto* title = new QLabel(QStringLiteral("알림 게시판"), this);
    title->setGeometry(20, 8, 300, 44);
    title->setFont(QFont(kFont, 22, QFont::Bold));

    const auto button = [this](const QString& name, const QString& caption, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, 0, place);
        b->setFont(QFont(kFont, 12, QFont::Bold));
        return b;
    };
    btn_Search = button(QStringLiteral("btn_Search"), QStringLiteral("조회"), {744, 10, 120, 44});
    btn_Close = button(QStringLiteral("btn_Close"), QStringLiteral("닫 기"), {884, 10, 120, 44});

    // Both tables get their fields but no rows before the grids are attached, so the columns have
    // fields to refer to ahead of the first read.
    FillTable(cds_F4500_s, TRowSet(kFields, {}), kFields);
    FillTable(cds_F4500_s2, TRowSet(kFields, {}), kFields);
    grid_Notification1 = Grid(this, QStringLiteral("grid_Notification1"), {20, 62, 400, 290}, &cds_F4500_s);
    grid_Notification1->Columns().Add(QStringLiteral("FBNUMB"), QStringLiteral("번호"), 50);
    grid_Notification1->Columns().Add(QStringLiteral("FBTITL"), QStringLiteral("내   용"), 170);
    grid_Notification1->Columns().Add(QStringLiteral("s_buut_name"), QStringLiteral("작성자"), 65);
    grid_Notification1->Columns().Add(QStringLiteral("FBDATE"), QStringLiteral("등록일"), 90);
    // Button and position are ignored: the table's current row decides which notice is read. Each
    // release of the mouse on the list asks the server again.
    grid_Notification1->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        ShowCurrent();
    };
    btn_Up1 = button(QStringLiteral("btn_Up1"), QStringLiteral("▲"), {426, 62, 44, 140});
    btn_Down1 = button(QStringLiteral("btn_Down1"), QStringLiteral("▼"), {426, 212, 44, 140});

    grid_Notification2 = Grid(this, QStringLiteral("grid_Notification2"), {480, 62, 524, 120}, &cds_F4500_s2);
    grid_Notification2->Columns().Add(QStringLiteral("FBTITL"), QStringLiteral("제 목"), 201);
    grid_Notification2->Columns().Add(QStringLiteral("FBROUTE"), QStringLiteral("첨부파일"), 100);
    grid_Notification2->Columns().Add(QStringLiteral("FBCONT"), QStringLiteral("내 용"), 245);
    // This touch needs no server call, as the row read for the second grid already holds the whole
    // text.
    grid_Notification2->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grid_Notification2MouseUp();
    };

    auto* titleLabel = new QLabel(QStringLiteral("제 목"), this);
    titleLabel->setGeometry(480, 192, 60, 36);
    edt_Title = new QLineEdit(this);
    edt_Title->setObjectName(QStringLiteral("edt_Title"));
    edt_Title->setGeometry(540, 192, 464, 36);
    edt_Title->setReadOnly(true);
    auto* textLabel = new QLabel(QStringLiteral("내 용"), this);
    textLabel->setGeometry(480, 236, 60, 36);
    edt_List = new QPlainTextEdit(this);
    edt_List->setObjectName(QStringLiteral("edt_List"));
    edt_List->setGeometry(540, 236, 464, 116);
    edt_List->setReadOnly(true);

    connect(btn_Search, &QPushButton::clicked, this, [this] {
        Search();
        UpdateLog(kLogPrefix + btn_Search->text());
    });
    // Paging moves the list's current row without reading that notice, so the second grid keeps
    // the earlier one until the list itself is touched.
    connect(btn_Up1, &QPushButton::clicked, this, [this] { Page(-10, btn_Up1); });
    connect(btn_Down1, &QPushButton::clicked, this, [this] { Page(10, btn_Down1); });
    connect(btn_Close, &QPushButton::clicked, this, [this] {
        UpdateLog(kLogPrefix + btn_Close->text());
        reject();
    });
}

void TF640_Notification::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The boxes are filled again only by a touch on the second grid, so old text would otherwise
    // stay beside a freshly read list.
    edt_Title->clear();
    edt_List->clear();
    // The board opens with its notices; offline it stays empty until 조회,
    // which then says why.
    if (gConfig.CnChkSerIn)
        Search();
    if (F403_keyboard) {
        // The list and the text box both end at 352 in the dialog (62 + 290 and 236 + 116), so 364
        // leaves 12 pixels below them while the dialog's top is at 0.
        F403_keyboard->move(70, 364);
        // The keyboard is given its form before it is shown.
        F403_keyboard->pCurrForm = this;
        F403_keyboard->show();
    }
}

// QDialog sends accept and reject through done, so closing the keyboard here covers the close
// button and Escape alike.
void TF640_Notification::done(int r)
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    QDialog::done(r);
}

// An empty number asks for the list, a notice's FBNUMB for that notice. The server call finishes
// before the table is touched, so when it fails the earlier rows stay on show.
bool TF640_Notification::Read(TVirtualTable& table, const QString& number)
{
    try {
        const TRowSet rows = DM->ServerProc(QStringLiteral("[GP_SELECT_F4500_BOARDLIST]"),
                                            {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                             Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                             Param(QStringLiteral("@A_NUMB"), number),
                                             Param(QStringLiteral("@A_RCNT"), QStringLiteral("11"))});
        // Inside the try as well, so a failure while filling is reported in the same way as a
        // failed call.
        FillTable(table, rows, kFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF640_Notification.Read Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사와 연결할 수 없어 공지사항을 조회할 수 없습니다."), dtOK);
        return false;
    }
}

// Refills the list alone; the second grid and the boxes keep what they show.
bool TF640_Notification::Search()
{
    return Read(cds_F4500_s, QString());
}

bool TF640_Notification::ShowCurrent()
{
    // False here means that there is no row to read and comes without a message; false from Read
    // comes with one.
    if (!cds_F4500_s.Active() || cds_F4500_s.IsEmpty())
        return false;
    return Read(cds_F4500_s2, cds_F4500_s.FieldByName(QStringLiteral("FBNUMB")).AsString());
}

void TF640_Notification::grid_Notification2MouseUp()
{
    // With no row the boxes keep their text.
    if (!cds_F4500_s2.Active() || cds_F4500_s2.IsEmpty())
        return;
    edt_Title->setText(cds_F4500_s2.FieldByName(QStringLiteral("FBTITL")).AsString());
    edt_List->setPlainText(cds_F4500_s2.FieldByName(QStringLiteral("FBCONT")).AsString());
}

// The sign of rows gives the direction: btn_Up1 passes -10 and btn_Down1 passes 10. The press is
// logged even when the list isn't active and nothing moves.
void TF640_Notification::Page(int rows, QPushButton* button)
{
    if (cds_F4500_s.Active()) {
        grid_Notification1->setFocus();
        MoveBy(cds_F4500_s, rows);
    }
    UpdateLog(kLogPrefix + button->text());
}
