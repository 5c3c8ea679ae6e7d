/*
 * Lists the settlements of one date for this terminal, previews the tapped one as text, and prints
 * it again, deletes it or settles the whole date anew. lf_inquiry keeps the procedure's full
 * answer in rows_ and puts a formatted copy of seven columns into tbl_inquiry for the grid;
 * CurrentIndex ties the two together by position, so they must hold the same rows in the same
 * order. The database chosen at the last inquiry stays in headOffice_ and serves the preview, the
 * reprints and the delete, while a re-settle asks for it afresh. Delete and Resettle both go
 * through a question, the right check in RewriteRight, one procedure and a new search.
 */
#include "screens/closing/u661_ReissueSett.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/ReissueSheets.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/closing/SettleStore.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <exception>
#include <tuple>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF661_ReissueSett:");
const QString kPgid = QStringLiteral("F661_ReissueSett");
constexpr int kRightClosing = 6;
constexpr int kScrollRows = 10;
// The pixels a drag must exceed before the preview moves by one line; see ScrollLayerMove.
constexpr int kDragStep = 5;

// What the list shows of a row, by its column in the procedure's answer.
const QStringList kListFields{QStringLiteral("NALJA"),  QStringLiteral("SEQ"),    QStringLiteral("GUBUN"),
                              QStringLiteral("WORK_NAME"), QStringLiteral("PLCHME"), QStringLiteral("PLSUME"),
                              QStringLiteral("PLGAMT")};

QString Message(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A column the answer lacks gives an empty text instead of an exception, but the row is not
// checked: callers pass a loop index below RowCount or a result of CurrentIndex that is not -1.
QString Text(const TRowSet& rows, int row, const QString& column)
{
    const int c = rows.ColumnIndex(column);
    return c < 0 ? QString() : rows.Rows().at(row).at(c).toString().trimmed();
}

// Twenty line breaks stand before the title, nineteen from the fill and one after the single
// space, so it appears on the 21st line, well down the empty preview.
QString InitialPreview()
{
    return QString(19, u'\n') + QStringLiteral(" \n            ****정산 내역 미리보기****");
}

} // namespace

TF661_ReissueSett::TF661_ReissueSett(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF661_ReissueSett"));
    setWindowTitle(QStringLiteral("정산 재출력"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 12));

    QLabel* caption = nullptr;
    MakeMenuDialogTitle(this, &caption);
    caption->setText(QStringLiteral("정산 재출력"));

    const auto button = [this](const QString& name, const QString& text, const QRect& place) {
        QPushButton* b = MakeDialogButton(this, name, 0, QColor(0x3d, 0x4b, 0x60));
        b->setText(text);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, 13, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { Press(b); });
        return b;
    };
    btnClose = button(QStringLiteral("btnClose"), QStringLiteral("닫 기"), {904, 5, 110, 30});
    btnClose->setFont(QFont(kFontFamily, 11, QFont::Bold));

    IDATE = new QDateEdit(this);
    IDATE->setObjectName(QStringLiteral("IDATE"));
    IDATE->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    IDATE->setCalendarPopup(true);
    IDATE->setGeometry(10, 52, 180, 44);
    IDATE->setFont(QFont(kFontFamily, 14, QFont::Bold));
    btn_Bunrusearch = button(QStringLiteral("btn_Bunrusearch"), QStringLiteral("조 회"), {200, 52, 110, 44});

    const auto title = [this](const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setGeometry(place);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(QFont(kFontFamily, 13, QFont::Bold));
        l->setStyleSheet(QStringLiteral("background: #1f3350; color: white; border-radius: 4px;"));
    };
    title(QStringLiteral("정  산  기  본"), {10, 104, 620, 32});
    title(QStringLiteral("정  산  내  역"), {690, 104, 324, 32});

    // All seven fields are text, the amounts too, since they arrive here already formatted. The
    // raw values stay in rows_.
    for (const QString& name : kListFields)
        tbl_inquiry.AddField(name, TFieldType::String, 100);
    grd_inquiry = new TTavroGrid(this);
    grd_inquiry->setObjectName(QStringLiteral("grd_inquiry"));
    grd_inquiry->setGeometry(10, 140, 626, 520);
    grd_inquiry->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                            | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grd_inquiry->SetReadOnly(true);
    TDBGridColumns& columns = grd_inquiry->Columns();
    const std::tuple<const char*, const char16_t*, int, TAlignment> defs[] = {
        {"NALJA", u"날짜", 103, taCenter},        {"SEQ", u"순번", 50, taCenter},
        {"GUBUN", u"구분", 56, taLeftJustify},    {"WORK_NAME", u"작업자", 80, taLeftJustify},
        {"PLCHME", u"총매출액", 109, taRightJustify}, {"PLSUME", u"실매출액", 109, taRightJustify},
        {"PLGAMT", u"순매출액", 107, taRightJustify}};
    for (const auto& [field, text, width, alignment] : defs) {
        TColumn& column = columns.Add(QLatin1String(field), QString::fromUtf16(text), width);
        column.SetAlignment(alignment);
        // Only the date and number columns get a centred title; the amounts are set to the right
        // but their titles keep the default.
        if (alignment == taCenter)
            column.Title().SetAlignment(taCenter);
    }
    grd_inquiry->SetDataSource(&tbl_inquiry);
    // The preview follows a mouse release on the grid, not a change of row. Moving with the arrow
    // buttons therefore leaves the old text standing, while Reprint and Delete work on the row
    // that is selected now.
    grd_inquiry->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        grd_inquiryMouseUp();
    };
    BTN_SCROLLUP = button(QStringLiteral("BTN_SCROLLUP"), QStringLiteral("▲"), {640, 140, 44, 255});
    BTN_SCROLLDOWN = button(QStringLiteral("BTN_SCROLLDOWN"), QStringLiteral("▼"), {640, 405, 44, 255});

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(690, 140, 324, 520);
    QFont fixed(QStringLiteral("NanumGothicCoding"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(12);
    Memo1->setFont(fixed);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Hidden bars still hold the scroll position: ScrollLayerMove scrolls the text by setting the
    // vertical bar's value.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(InitialPreview());
    // The layer must be created after Memo1: a later sibling lies on top, and so it, not the memo,
    // receives the mouse. That turns a drag into scrolling instead of selecting text.
    img_ScrollLayer = new QWidget(this);
    img_ScrollLayer->setObjectName(QStringLiteral("img_ScrollLayer"));
    img_ScrollLayer->setGeometry(Memo1->geometry());
    img_ScrollLayer->setAttribute(Qt::WA_TranslucentBackground);
    img_ScrollLayer->installEventFilter(this);

    btn_Exactprint1 = button(QStringLiteral("btn_Exactprint1"), QStringLiteral("출 력"), {10, 680, 150, 70});
    btn_JengSanprint = button(QStringLiteral("btn_JengSanprint"), QStringLiteral("정산인쇄"), {170, 680, 150, 70});
    btn_Mechulprint = button(QStringLiteral("btn_Mechulprint"), QStringLiteral("세부인쇄"), {330, 680, 150, 70});
    BTN_RESETTLE = button(QStringLiteral("BTN_RESETTLE"), QStringLiteral("재정산"), {690, 680, 155, 70});
    BTN_DELETE = button(QStringLiteral("BTN_DELETE"), QStringLiteral("삭 제"), {859, 680, 155, 70});
}

// The procedures get the date as eight digits without separators, unlike NALJA in the list, which
// is parsed as yyyy-MM-dd.
QString TF661_ReissueSett::ChosenDate() const
{
    return IDATE->date().toString(QStringLiteral("yyyyMMdd"));
}

// The row of rows_ behind the selected grid row, or -1 when there is none. RecNo counts from 1, so
// the third record gives index 2. The upper bound matters because lf_inquiry replaces rows_ before
// it refills the table: should the refill fail, an older and longer table could otherwise point
// past the end of rows_.
int TF661_ReissueSett::CurrentIndex() const
{
    if (!tbl_inquiry.Active() || tbl_inquiry.IsEmpty())
        return -1;
    const int index = tbl_inquiry.RecNo() - 1;
    return index < rows_.RowCount() ? index : -1;
}

void TF661_ReissueSett::Press(QPushButton* button)
{
    // The re-settle writes its own log line after its question.
    bool logged = false;
    // Qt does not support exceptions that leave a slot, so whatever the actions let through is
    // caught, logged and told here.
    try {
        if (button == btnClose) {
            done(mrCancel);
        } else if (button == btn_Bunrusearch) {
            Search();
        } else if (button == btn_Exactprint1) {
            // Reprint logs the button's caption itself, and only after the sheet has been printed,
            // so a failed print leaves its error line without a line for the press.
            Reprint(TSheet::Closing);
            logged = true;
        } else if (button == btn_JengSanprint) {
            Reprint(TSheet::Settlement);
            logged = true;
        } else if (button == btn_Mechulprint) {
            Reprint(TSheet::Sales);
            logged = true;
        } else if (button == BTN_DELETE) {
            // Delete logs only its error or its success, so the press is still logged below, even
            // when the question was answered with no.
            Delete();
        } else if (button == BTN_RESETTLE) {
            Resettle();
            logged = true;
        } else if (button == BTN_SCROLLUP || button == BTN_SCROLLDOWN) {
            if (tbl_inquiry.Active()) {
                grd_inquiry->setFocus();
                MoveBy(tbl_inquiry, button == BTN_SCROLLUP ? kScrollRows : -kScrollRows);
            }
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_ReissueSett.Press Error:") + Message(e));
        PosDialog(QStringLiteral("처리 중 오류가 발생했습니다."), dtOK);
        return;
    }
    if (!logged)
        UpdateLog(kLogPrefix + button->text());
}

void TF661_ReissueSett::Search()
{
    // The result can be dropped, because lf_inquiry has already logged and told a failure.
    lf_inquiry(gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, ChosenDate());
}

bool TF661_ReissueSett::lf_inquiry(const QString& company, const QString& store, const QString& posId,
                                   const QString& date)
{
    setCursor(Qt::WaitCursor);
    // Remembered beyond this call, because the products of a listed row and its deletion must go
    // to the database the row was read from.
    headOffice_ = DM->UseHeadOffice();
    try {
        // The local procedure's parameter names carry an @ and the head office's do not: @a_date
        // against a_date.
        const QString at = headOffice_ ? QString() : QStringLiteral("@");
        const TProcParams params = {Param(at + QStringLiteral("a_cmcd"), company),
                                    Param(at + QStringLiteral("a_buut"), store),
                                    Param(at + QStringLiteral("a_poid"), posId), Param(at + QStringLiteral("a_date"), date)};
        const QString name = QStringLiteral("GP_SELECT_F4600_ReprintOfSettle_local");
        const TRowSet rows = headOffice_ ? DM->ServerProc(name, params) : DM->LocalProc(name, params);
        QVector<QVariantList> shown;
        for (int r = 0; r < rows.RowCount(); ++r) {
            QVariantList values;
            for (const QString& field : kListFields) {
                const QString text = Text(rows, r, field);
                // Among the listed fields exactly the three amounts start with PL, so the prefix
                // decides what is formatted as a number; the rest is shown as trimmed text.
                values << (field.startsWith(u"PL") ? IntCmStr(StrCmInt(text)) : text);
            }
            shown << values;
        }
        // Set only after the whole answer has been converted, so a failed read keeps the earlier
        // rows. The full answer is kept because later steps need columns the table does not have,
        // such as PLDATE and PLSEQ for the delete.
        rows_ = rows;
        FillTable(tbl_inquiry, TRowSet(kListFields, shown), kListFields);
    } catch (const std::exception& e) {
        // The wait cursor is lifted before the message, so it does not stay on while the operator
        // reads it.
        unsetCursor();
        UpdateLog(QStringLiteral("TF661_ReissueSett.lf_inquiry Error:") + Message(e));
        PosDialog(QStringLiteral("정산 내역을 읽지 못했습니다."), dtInfo, 2000);
        return false;
    }
    unsetCursor();
    return true;
}

void TF661_ReissueSett::grd_inquiryMouseUp()
{
    const int index = CurrentIndex();
    if (index >= 0) {
        // The date edit must follow the row before PrintReceipt runs, because the products are
        // read for ChosenDate. It also means that the next search or re-settle works on the tapped
        // row's date. A text that is no valid date leaves the edit as it was.
        const QDate date = QDate::fromString(Text(rows_, index, QStringLiteral("NALJA")), QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            IDATE->setDate(date);
        PrintReceipt();
    }
    UpdateLog(kLogPrefix);
}

// Fills the preview and sends nothing to the printer. A failure, including a missing row, is only
// logged: the operator gets no message and the memo keeps its earlier text.
bool TF661_ReissueSett::PrintReceipt()
{
    try {
        const int index = CurrentIndex();
        if (index < 0)
            throw std::runtime_error("no row is chosen");
        const TSettleRow row = TSettleRow::FromRowSet(rows_, index);
        const ReissueSheet::TPreviewHead head{gConfig.StoreName, Text(rows_, index, QStringLiteral("PLPOID")),
                                              Text(rows_, index, QStringLiteral("WORK_NAME"))};
        QVector<TProductRow> products;
        // Only the exact text "0" switches the product table off; any other setting reads the
        // products.
        const bool withProducts = gConfig.ItnbPrtYN != u"0";
        if (withProducts)
            products = SettleStore::ReadProductsOf(headOffice_, ChosenDate(), row.start, row.end);
        // A null pointer says that no product table is wanted, which differs from a table that was
        // read and turned out empty.
        const QStringList lines = ReissueSheet::Preview(row, head, withProducts ? &products : nullptr);
        Memo1->setPlainText(lines.join(u'\n'));
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F661_ReissueSett.PrintReceipt Error.") + Message(e));
        return false;
    }
}

// Works in two stages: everything is read and the sheet composed as lines first, then the lines go
// to the printer. A failure in the first stage therefore prints nothing, not half a sheet. The row
// is read anew from rows_, so what the preview shows plays no part.
void TF661_ReissueSett::Reprint(TSheet sheet)
{
    const int index = CurrentIndex();
    if (index < 0) {
        PosDialog(QStringLiteral("출력할 정산 내역이 없습니다."), dtInfo, 2000);
        return;
    }
    QStringList lines;
    QString caption;
    try {
        const TSettleRow row = TSettleRow::FromRowSet(rows_, index);
        const TSheetHead head = SettleStore::SheetHead();
        QVector<TProductRow> products;
        // The sales sheet takes no product table, so the products are not even read for it.
        const bool withProducts = gConfig.ItnbPrtYN != u"0" && sheet != TSheet::Sales;
        if (withProducts)
            products = SettleStore::ReadProductsOf(headOffice_, ChosenDate(), row.start, row.end);
        const QVector<TProductRow>* table = withProducts ? &products : nullptr;
        switch (sheet) {
        case TSheet::Closing:
            lines = ClosingSheet::ClosingReprint(row, head, table);
            caption = btn_Exactprint1->text();
            break;
        case TSheet::Settlement:
            lines = ReissueSheet::Settlement(row, head, table);
            caption = btn_JengSanprint->text();
            break;
        case TSheet::Sales:
            lines = ReissueSheet::Sales(row, head);
            caption = btn_Mechulprint->text();
            break;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_ReissueSett.Reprint Error:") + Message(e));
        PosDialog(QStringLiteral("정산 내역을 출력하지 못했습니다."), dtOK);
        return;
    }
    // Kept outside the try block because the printer reports failure by its result, which gets its
    // own message and skips the log line of a successful print.
    if (!SettleStore::PrintSheet(lines)) {
        UpdateLog(QStringLiteral("TF661_ReissueSett.Reprint Error: the receipt printer took nothing"));
        PosDialog(QStringLiteral("영수증 프린터로 출력하지 못했습니다."), dtOK);
        return;
    }
    UpdateLog(kLogPrefix + caption);
}

// Returns the id of the user the rewrite is booked under, or an empty text when the right is
// refused; callers stop on empty. A filled CnTempID goes before the signed-in user.
QString TF661_ReissueSett::RewriteRight()
{
    if (!DM->CheckLogin(kRightClosing, gConfig.CbClosing)) {
        // UnCheckLogin follows CheckLogin on both ways out, after a refusal as well.
        DM->UnCheckLogin();
        return QString();
    }
    // Read before UnCheckLogin, so the result does not depend on what that call leaves in gConfig.
    const QString user = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
    DM->UnCheckLogin();
    return user;
}

// Removes the selected settlement. The question comes before the right check, so nobody has to
// prove a right for a delete they then decline, and the database is not touched until both have
// passed.
void TF661_ReissueSett::Delete()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    const QString date = Text(rows_, index, QStringLiteral("PLDATE"));
    const int seq = Text(rows_, index, QStringLiteral("PLSEQ")).toInt();
    // Only a plain yes goes on; any other way of closing the question counts as no.
    if (PosDialog(Text(rows_, index, QStringLiteral("NALJA")) + QStringLiteral("  ") + Text(rows_, index, QStringLiteral("GUBUN"))
                      + QStringLiteral(" 을 삭제하시겠읍니까?"),
                  dtYesNo)
        != mrYes)
        return;
    const QString user = RewriteRight();
    if (user.isEmpty())
        return;
    try {
        // The key comes from the listed row itself, not from gConfig, and goes to the database
        // noted at the last inquiry, whose parameter naming the prefix follows.
        const QString at = headOffice_ ? QString() : QStringLiteral("@");
        const TProcParams params = {Param(at + QStringLiteral("a_CMCD"), Text(rows_, index, QStringLiteral("PLCMCD"))),
                                    Param(at + QStringLiteral("a_BUUT"), Text(rows_, index, QStringLiteral("PLBUUT"))),
                                    Param(at + QStringLiteral("a_POID"), Text(rows_, index, QStringLiteral("PLPOID"))),
                                    Param(at + QStringLiteral("a_date"), date), Param(at + QStringLiteral("a_seq"), seq)};
        if (headOffice_)
            DM->ServerProc(QStringLiteral("GP_DELETE_F4600_Settle"), params);
        else
            DM->LocalProc(QStringLiteral("GP_DELETE_F4600_Settle_local"), params);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_ReissueSett.BTN_DELETEClick Error:") + Message(e));
        PosDialog(QStringLiteral("정산 내역을 삭제하지 못했습니다."), dtOK);
        return;
    }
    UpdateLog(QStringLiteral("TF661_ReissueSett.BTN_DELETEClick: ") + date + u',' + QString::number(seq) + QStringLiteral(" by ")
              + user);
    PosDialog(QStringLiteral("삭제 처리되었습니다."), dtInfo, 2000);
    // Reading the list again takes the deleted row out of both rows_ and the table and keeps their
    // positions matched.
    Search();
}

// Works on the date in the edit, not on a row, so it can also run while the list is empty. It
// writes its own line for the press because Press leaves that to it: answering no logs nothing,
// while a refused right, a failure and a success do.
void TF661_ReissueSett::Resettle()
{
    const QString date = ChosenDate();
    if (PosDialog(IDATE->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 로 재정산하시겠읍니까?"), dtYesNo)
        != mrYes)
        return;
    const QString user = RewriteRight();
    if (user.isEmpty()) {
        UpdateLog(kLogPrefix + BTN_RESETTLE->text());
        return;
    }
    // Asked again instead of using headOffice_, since the mode may have changed since the list was
    // read and no listed row is involved. The same answer later decides about the extra log line.
    const bool headOffice = DM->UseHeadOffice();
    try {
        // The two procedures name their parameters differently beyond the @, for example a_CMCD
        // against @A_PLCMCD, so a common list with a prefix, as in Delete, would not fit.
        if (headOffice)
            DM->ServerProc(QStringLiteral("GP_INSERT_F4600_RECloseSettle_local"),
                           {Param(QStringLiteral("a_CMCD"), gConfig.CompanyCode),
                            Param(QStringLiteral("a_BUUT"), gConfig.StoreCode),
                            Param(QStringLiteral("a_POID"), gConfig.PosID), Param(QStringLiteral("a_date"), date),
                            Param(QStringLiteral("a_work"), user), Param(QStringLiteral("a_pgid"), kPgid)});
        else
            DM->LocalProc(QStringLiteral("GP_INSERT_F4600_RECloseSettle_Local"),
                          {Param(QStringLiteral("@A_PLCMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_PLBUUT"), gConfig.StoreCode),
                           Param(QStringLiteral("@A_PLPOID"), gConfig.PosID), Param(QStringLiteral("@A_date"), date),
                           Param(QStringLiteral("@A_work"), user), Param(QStringLiteral("@A_pgid"), kPgid)});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_ReissueSett.BTN_RESETTLEClick Error:") + Message(e));
        PosDialog(QStringLiteral("재정산하지 못했습니다."), dtOK);
        UpdateLog(kLogPrefix + BTN_RESETTLE->text());
        return;
    }
    UpdateLog(QStringLiteral("TF661_ReissueSett.BTN_RESETTLEClick: ") + date + QStringLiteral(" by ") + user);
    PosDialog(QStringLiteral("재정산 처리되었습니다."), dtInfo, 2000);
    // Shows the outcome of the re-settle and brings rows_ up to date before another row can be
    // chosen.
    Search();
    if (!headOffice)
        UpdateLog(QStringLiteral(" GP_INSERT_F4600_RECloseSettle_Local  :") + gConfig.CompanyCode + u',' + gConfig.StoreCode
                  + u',' + gConfig.PosID + u',' + date);
    UpdateLog(kLogPrefix + BTN_RESETTLE->text());
}

void TF661_ReissueSett::ScrollLayerDown(int y)
{
    pDown = true;
    pY = y;
}

// Moves the text one line for a drag of more than kDragStep pixels, then measures from the new
// point. Pressed at y = 200, the pointer at 195 does nothing; at 194 the text moves one line on
// and pY becomes 194, so the next step comes at 188. Dragging down works the same way in reverse,
// first at 206. One event moves one line at most, however far it jumps.
void TF661_ReissueSett::ScrollLayerMove(int y)
{
    if (!pDown)
        return;
    QScrollBar* bar = Memo1->verticalScrollBar();
    if (y + kDragStep < pY) {
        pY = y;
        // QScrollBar keeps its value within its range, so neither end of the text needs a check.
        bar->setValue(bar->value() + 1);
    } else if (pY < y - kDragStep) {
        pY = y;
        bar->setValue(bar->value() - 1);
    }
}

void TF661_ReissueSett::ScrollLayerUp()
{
    pDown = false;
    UpdateLog(kLogPrefix);
}

bool TF661_ReissueSett::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == img_ScrollLayer) {
        // The cast is valid for mouse events only, which is why this is a lambda called inside the
        // three mouse cases and not a value computed up front.
        const auto y = [event] { return qRound(static_cast<QMouseEvent*>(event)->position().y()); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ScrollLayerDown(y());
            return true;
        case QEvent::MouseMove:
            ScrollLayerMove(y());
            return true;
        case QEvent::MouseButtonRelease:
            ScrollLayerUp();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF661_ReissueSett::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restored window, keeps the chosen date and the list.
    if (event->spontaneous())
        return;
    // The list opens on the machine's date, whatever the business date.
    IDATE->setDate(Clock().now().date());
    // Must come after the date is set, because Search reads it from the edit.
    Search();
    CentreOnMainWindow(this);
}

void TF661_ReissueSett::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
