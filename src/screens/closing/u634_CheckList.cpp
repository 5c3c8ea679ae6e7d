/*
 * Looks up the cheques used within a span of time and shows them in a read-only grid. A click on
 * any of the buttons lands in Press, which picks the action; Search takes its parameters from the
 * edits, runs one stored procedure, shapes the answer into display text and replaces the contents
 * of asp_F4200, which feeds the grid. The on-screen keyboard is a single global window: this
 * screen points its CurrEdit and pCurrForm at itself when it is shown and closes it again on the
 * way out through done().
 */
#include "screens/closing/u634_CheckList.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>
#include <tuple>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF634_CheckList:");
constexpr int kScrollRows = 10;

// One list fixes three things at once: the fields of asp_F4200, what is read from the answer, and
// the position of the values in a shown row. The grid's columns refer to the same names, so a
// field renamed here must be renamed in the column table too.
const QStringList kFields{QStringLiteral("CNMEDATE"), QStringLiteral("CNISEO"), QStringLiteral("CNJUMI"),
                          QStringLiteral("CNTEL"),    QStringLiteral("CNSUNB"), QStringLiteral("CNAMT"),
                          QStringLiteral("CNDATE")};

// A blank number stays blank, so a cheque without one does not look as if something were hidden.
// With no CM object the fixed stars stand in, so that the number is not shown plain in that case.
QString Masked(const QString& number)
{
    if (number.trimmed().isEmpty())
        return QString();
    return CM ? CM->MarkCustInfo(number.trimmed()) : QStringLiteral("****");
}

} // namespace

TF634_CheckList::TF634_CheckList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF634_CheckList"));
    setWindowTitle(QStringLiteral("수표 사용내역"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(1000, 740);
    setFont(QFont(kFontFamily, 12));

    QLabel* caption = nullptr;
    MakeMenuDialogTitle(this, &caption);
    caption->setText(QStringLiteral("수표 사용 내역"));

    // The click passes the button itself to Press, which compares it with the members. A new
    // button therefore needs both a member assigned from the returned pointer and a branch in
    // Press.
    const auto button = [this](const QString& name, const QString& text, const QRect& place) {
        QPushButton* b = MakeDialogButton(this, name, 0, QColor(0x3d, 0x4b, 0x60));
        b->setText(text);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, 13, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { Press(b); });
        return b;
    };
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), {880, 5, 110, 30});
    btnClose->setFont(QFont(kFontFamily, 11, QFont::Bold));

    const auto label = [this](const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setGeometry(place);
        l->setFont(QFont(kFontFamily, 13, QFont::Bold));
    };
    label(QStringLiteral("일자 검색"), {10, 52, 90, 40});
    for (QDateTimeEdit** d : {&date_Search1, &date_Search2}) {
        *d = new QDateTimeEdit(this);
        (*d)->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
        (*d)->setCalendarPopup(true);
        (*d)->setFont(QFont(kFontFamily, 13));
    }
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(100, 52, 200, 40);
    label(QStringLiteral("~"), {306, 52, 20, 40});
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(326, 52, 200, 40);
    label(QStringLiteral("검  색"), {540, 52, 70, 40});
    edt_Checksayoungsearch = new QLineEdit(this);
    edt_Checksayoungsearch->setObjectName(QStringLiteral("edt_Checksayoungsearch"));
    edt_Checksayoungsearch->setGeometry(610, 52, 250, 40);
    edt_Checksayoungsearch->setMaxLength(50);
    edt_Checksayoungsearch->installEventFilter(this);
    btn_Checksearch = button(QStringLiteral("btn_Checksearch"), QStringLiteral("검 색"), {870, 52, 120, 40});

    // The amount is a string field as well, because Search stores text that is already formatted
    // for display.
    for (const QString& name : kFields)
        asp_F4200.AddField(name, TFieldType::String, 100);
    grid_Checksayounglist = new TTavroGrid(this);
    grid_Checksayounglist->setObjectName(QStringLiteral("grid_Checksayounglist"));
    grid_Checksayounglist->setGeometry(10, 100, 920, 620);
    grid_Checksayounglist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                                      | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection
                                      | TTCustomDBGrid::dgColumnResize);
    grid_Checksayounglist->SetReadOnly(true);
    grid_Checksayounglist->SetColorSelectedCell(kSelectedColour);
    grid_Checksayounglist->SetColorSelectedFont(clBlack);
    const std::tuple<const char*, const char16_t*, int> columns[] = {
        {"CNMEDATE", u"사용 일시", 111}, {"CNISEO", u"이 서 명", 105},  {"CNJUMI", u"주민등록번호", 189},
        {"CNTEL", u"연 락 처", 135},     {"CNSUNB", u"수표 번호", 179}, {"CNAMT", u"발행 금액", 102},
        {"CNDATE", u"발행 일자", 118}};
    for (const auto& [field, title, width] : columns) {
        TColumn& column = grid_Checksayounglist->Columns().Add(QLatin1String(field), QString::fromUtf16(title), width);
        // Only the amount is set to the right, so that its digits line up; the other columns keep
        // the grid's default.
        if (QLatin1String(field) == QLatin1String("CNAMT")) {
            column.Title().SetAlignment(taCenter);
            column.SetAlignment(taRightJustify);
        }
    }
    grid_Checksayounglist->SetDataSource(&asp_F4200);
    btn_Up = button(QStringLiteral("btn_Up"), QStringLiteral("▲"), {936, 100, 54, 305});
    btn_Down = button(QStringLiteral("btn_Down"), QStringLiteral("▼"), {936, 415, 54, 305});

    btn_Keyboard = button(QStringLiteral("btn_Keyboard"), QStringLiteral("자 판"), {750, 5, 120, 30});
    btn_Keyboard->hide();
    PNN_VIRKEYBOARD = new QWidget(this);
    PNN_VIRKEYBOARD->setObjectName(QStringLiteral("PNN_VIRKEYBOARD"));
    // The dialog is 1000 wide, so x = 1000 parks the panel just past its right edge.
    // ToggleKeyboard brings it in to x = 45 and sends it back.
    PNN_VIRKEYBOARD->setGeometry(1000, 440, 880, 278);
    PNN_VIRKEYBOARD->hide();
}

void TF634_CheckList::Press(QPushButton* button)
{
    if (button == btn_Checksearch) {
        Search();
    } else if (button == btn_Up || button == btn_Down) {
        // An inactive table has no current row to move from.
        if (asp_F4200.Active()) {
            grid_Checksayounglist->setFocus();
            MoveBy(asp_F4200, button == btn_Up ? -kScrollRows : kScrollRows);
        }
    } else if (button == btnClose) {
        CloseKeyboard();
        done(mrCancel);
    } else if (button == btn_Keyboard) {
        ToggleKeyboard();
    }
    // Written after the action whatever its outcome, so a failed search leaves its error line
    // first and the press after it.
    UpdateLog(kLogPrefix + button->text());
}

bool TF634_CheckList::Search()
{
    // Asked once per search; both procedures take the same parameters, so the source decides only
    // which one is called.
    const bool headOffice = DM->UseHeadOffice();
    try {
        const TProcParams params = {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                                    Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                                    Param(QStringLiteral("@PosID"), gConfig.PosID),
                                    Param(QStringLiteral("@date_Search1"), date_Search1->dateTime()),
                                    Param(QStringLiteral("@date_Search2"), date_Search2->dateTime()),
                                    Param(QStringLiteral("@edt_Checksayoungsearch"), edt_Checksayoungsearch->text())};
        const TRowSet rows = headOffice ? DM->ServerProc(QStringLiteral("GP_SELECT_F4200_CheckListSearch"), params)
                                        : DM->LocalProc(QStringLiteral("GP_SELECT_F4200_CheckListSearch_local"), params);
        // The rows are gathered here and handed over only when all of them are shaped, so an
        // exception while reading or converting leaves the earlier list on the screen.
        QVector<QVariantList> shown;
        for (int r = 0; r < rows.RowCount(); ++r) {
            QVariantList values;
            for (const QString& field : kFields) {
                const QString text = rows.Value(r, field).toString().trimmed();
                // The number is masked on its way into the table, so any reader of asp_F4200, not
                // just the grid, gets the masked text.
                if (field == u"CNJUMI")
                    values << Masked(text);
                else if (field == u"CNAMT")
                    values << IntCmStr(StrCmInt(text));
                else
                    values << text;
            }
            shown << values;
        }
        FillTable(asp_F4200, TRowSet(kFields, shown), kFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF634_CheckList.Search Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("수표 사용 내역을 읽지 못했습니다."), dtInfo, 2000);
        return false;
    }
}

bool TF634_CheckList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_Checksayoungsearch) {
        // The filter sees the key before the edit does. Passed on, Esc would reach QDialog, which
        // takes it as a reject and closes the window; that still happens while another control has
        // the focus.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            edt_Checksayoungsearch->clear();
            return true;   // Esc empties the text and closes nothing
        }
        // Done on the release because a press places the cursor and drops a selection. With the
        // whole text selected, the next key replaces it. The event still goes on to the edit.
        if (event->type() == QEvent::MouseButtonRelease) {
            edt_Checksayoungsearch->selectAll();
            if (F403_keyboard)
                F403_keyboard->CurrEdit = edt_Checksayoungsearch;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Esc and a close request from the window system arrive here through QDialog::reject, so the
// keyboard is put away on those routes too. The OK result is turned back before CloseKeyboard,
// which leaves the keyboard open for further typing.
void TF634_CheckList::done(int result)
{
    if (result == mrOk)
        return;
    CloseKeyboard();
    QDialog::done(result);
}

void TF634_CheckList::CloseKeyboard()
{
    // The visibility test lets a second call do nothing: the close button calls this directly and
    // then again through done().
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

void TF634_CheckList::ToggleKeyboard()
{
    if (!F403_keyboard)
        return;
    F403_keyboard->DockInto(PNN_VIRKEYBOARD);
    F403_keyboard->pCurrForm = this;
    // The panel's visibility is the toggle's only state. Hiding also moves the panel back past the
    // right edge, and showing sets its full geometry again.
    if (PNN_VIRKEYBOARD->isVisible()) {
        PNN_VIRKEYBOARD->hide();
        PNN_VIRKEYBOARD->move(1000, PNN_VIRKEYBOARD->y());
        F403_keyboard->close();
    } else {
        PNN_VIRKEYBOARD->setGeometry(45, 440, 880, 278);
        PNN_VIRKEYBOARD->show();
        F403_keyboard->show();
    }
}

void TF634_CheckList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored,
    // and must not overwrite the dates the operator has set.
    if (event->spontaneous())
        return;
    // One reading of the clock serves both ends, so they lie one day apart: opened on Tuesday at
    // 09:30, the span runs from Monday 09:30 to Tuesday 09:30.
    const QDateTime now = Clock().now();
    date_Search1->setDateTime(now.addDays(-1));
    date_Search2->setDateTime(now);
    edt_Checksayoungsearch->setFocus();
    CentreOnMainWindow(this);
    if (F403_keyboard) {
        // Both targets are set before the keyboard appears, so that its first key already belongs
        // to the search text.
        F403_keyboard->CurrEdit = edt_Checksayoungsearch;
        F403_keyboard->pCurrForm = this;
        F403_keyboard->move(70, 480);
        F403_keyboard->show();
    }
}

void TF634_CheckList::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
