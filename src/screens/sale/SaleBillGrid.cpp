// The bill grid: its columns, the colours and marks of each kind of line,
// and the line mark of the café and restaurant modes.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QPainter>

#include <exception>

namespace {

// A TColor keeps red in the lowest byte and blue in the third: 103928 is hex 0195F8, so red F8
// (248), green 95 (149) and blue 01.
constexpr TColor kSentText = 103928;          // (248, 149, 1) cancelled or already sent
constexpr TColor kSentComponent = 11260135;   // (231, 208, 171) free component of such a line
constexpr TColor kServiceText = 14847870;     // (126, 143, 226) free service
constexpr TColor kJoinedText = 7527096;       // (184, 218, 114) joined child
constexpr TColor kFreeText = 11361279;        // (255, 91, 173) price 0
constexpr TColor kNoVatSelected = 15593973;   // (245, 241, 237)
constexpr TColor kNoVat = 16514022;           // (230, 251, 251)
constexpr TColor kGridLines = 12698049;       // (193, 193, 193)

// Two spellings count as marked; a blank, which the click handlers write to take a mark away, does
// not.
bool Marked(const QString& mark)
{
    return mark == QStringLiteral("√") || mark == QLatin1String("V");
}

}  // namespace

// Builds the grid as a child of Panel33, which therefore owns it. The handlers capture this
// screen, so it has to outlive the grid's last event.
void TF601_Sale::BuildBillGrid()
{
    tgd_SaleItems = new TTavroGrid(Panel33);
    tgd_SaleItems->setObjectName(QStringLiteral("tgd_SaleItems"));
    tgd_SaleItems->setGeometry(1, 1, 491, 261);
    tgd_SaleItems->SetBorderStyle(TTCustomGrid::bsNone);
    tgd_SaleItems->SetColor(clWhite);
    tgd_SaleItems->setFocusPolicy(Qt::ClickFocus);
    tgd_SaleItems->SetScrollBars(TTCustomGrid::ssNone);
    tgd_SaleItems->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                              | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    tgd_SaleItems->SetColorSelectedCell(15979958);
    tgd_SaleItems->SetColorSelectedFont(57);
    tgd_SaleItems->SetColorLines(kGridLines);
    tgd_SaleItems->SetFixedColor(15658477);
    // The families and the pixel size replace what TouchFont chose; the second family serves where
    // the first is not installed. Lines and titles share the result.
    QFont font = TouchFont(14);
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("NanumGothic")});
    font.setPixelSize(19);
    tgd_SaleItems->setFont(font);
    tgd_SaleItems->SetFontColor(4671303);
    tgd_SaleItems->SetTitleFont(font);
    TDBGridColumns& columns = tgd_SaleItems->Columns();
    columns.Add(QStringLiteral("ITEM_SEQ"), QStringLiteral("No"), 26);
    columns.Add(QStringLiteral("RES_KC_Chk"), QStringLiteral("√"));
    columns.Add(QStringLiteral("ITEM_NAME"), QStringLiteral("제   품   명"), 210);
    columns.Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 55);
    columns.Add(QStringLiteral("CMT1"), QStringLiteral("구분"), 64);
    columns.Add(QStringLiteral("TTAMT"), QStringLiteral("합 계"), 106);
    columns.Add(QStringLiteral("CMT2"), QStringLiteral("비고"), 45);
    // Hidden, yet still a column, so it counts in the column positions.
    columns.Add(QStringLiteral("ITEM_IDX"), QString(), 0).SetVisible(false);
    columns.Add(QStringLiteral("SLAMT"), QString(), 64);

    tgd_SaleItems->OnDrawColumnCell = [this](TTCustomDBGrid*, const QRect& rect, int dataCol, TColumn& column,
                                             TTCustomGrid::TGridDrawState state) {
        DrawBillCell(rect, dataCol, column, state);
    };
    tgd_SaleItems->OnDblClick = [this](TTCustomDBGrid*) { tgd_SaleItemsDblClick(); };
    tgd_SaleItems->OnCellClick = [this](TColumn&) { tgd_SaleItemsCellClick(); };
    tgd_SaleItems->OnMouseUp = [](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        UpdateLog(QStringLiteral("F601_Sale.제품명세 버튼이름:"));
    };
}

// Each step writes the cell again, so the last one decides what is seen. The
// steering fields are read from the row being drawn (during a part payment,
// the part-payment row itself).
void TF601_Sale::DrawBillCell(const QRect& rect, int dataCol, TColumn& column, TTCustomGrid::TGridDrawState state)
{
    // Without a record or a canvas there is nothing to read or paint on, so the cell is left
    // alone.
    const TRecordView* line = tgd_SaleItems->DrawingRecord();
    TGridCanvas* canvas = tgd_SaleItems->Canvas();
    if (!line || !canvas)
        return;
    auto draw = [&] { tgd_SaleItems->DefaultDrawColumnCell(rect, dataCol, column, state); };
    const Currency price = line->AsCurrency(QStringLiteral("ITEM_PRICE"));
    // A set component counts as free only at a price of exactly 0; the last branch of the chain
    // below compares the price rounded to won instead.
    const bool freeComponent = line->AsBoolean(QStringLiteral("SET_ON")) && price == Currency();
    const bool sent = line->AsInteger(QStringLiteral("CLOSE_NO")) > 0;
    const int parent = line->AsInteger(QStringLiteral("PARENTID"));

    // The first matching branch wins, so the order ranks the states: a sent free component takes
    // kSentComponent and never reaches the silver of an unsent one. A line matching no branch
    // keeps the colours the canvas came with.
    if (line->AsBoolean(QStringLiteral("CANCEL_ON")) || sent) {
        canvas->FontColor = freeComponent ? kSentComponent : kSentText;
        draw();
    } else if (freeComponent) {
        canvas->FontColor = clSilver;
        draw();
    } else if (line->AsBoolean(QStringLiteral("SERV_ON")) && price == Currency()) {
        canvas->FontColor = kServiceText;
        draw();
    } else if (line->AsBoolean(QStringLiteral("JOINITEM_ON")) && parent != 0) {
        canvas->FontColor = kJoinedText;
        draw();
    } else if (price.roundWon() == Currency()) {
        canvas->FontColor = kFreeText;
        draw();
    }
    // Only the brush changes here, so the redraw keeps the text colour chosen above. A selected
    // row has its own shade to stay recognisable as selected.
    if (!line->AsBoolean(QStringLiteral("INCVAT_ON"))) {
        canvas->BrushColor = state.testFlag(TTCustomGrid::gdSelected) ? kNoVatSelected : kNoVat;
        draw();
    }
    // An unsent line with PARENTID 0 ends in black whatever the chain chose; the chain's text
    // colours remain for sent lines and for lines with a parent.
    if (parent == 0 && !sent) {
        canvas->FontColor = clBlack;
        draw();
    }
    const bool partPayment = part_accunt == QLatin1String("Part_A");
    const bool marks = Marked(line->AsString(QStringLiteral("RES_KC_Chk"))) && !partPayment;
    // Both styles are set for marked and unmarked cells alike, so a style left on the canvas by an
    // earlier cell does not carry over.
    canvas->Font.setUnderline(marks);
    canvas->Font.setStrikeOut(marks);
    draw();
    // Drawn after the last redraw, which would otherwise paint over it. The painter is saved and
    // restored so that the red pen does not leak into later cells.
    if (line->AsBoolean(QStringLiteral("RES_Line_Chk")) && !partPayment) {
        QPainter& p = canvas->Painter();
        p.save();
        p.setPen(QPen(ToQColor(clRed), 2));
        p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        p.restore();
    }
}

// During a part payment a click marks or unmarks the current part-payment row and has the bill
// follow; in other states it does nothing. The recalculation at the end also runs after a failed
// toggle.
void TF601_Sale::tgd_SaleItemsCellClick()
{
    if (part_accunt != QLatin1String("Part_A"))
        return;
    TVirtualTable& parts = DM->vtb_PRT;
    if (!parts.Active() || parts.IsEmpty())
        return;
    try {
        parts.Edit();
        TField mark = parts.FieldByName(QStringLiteral("RES_KC_Chk"));
        // The new mark is in the row before PartToDtlNew runs and is posted only after it, so an
        // exception from that call still lets Cancel take the mark back.
        mark.SetAsString(mark.AsString() == QStringLiteral("√") ? QStringLiteral(" ") : QStringLiteral("√"));
        DM->PartToDtlNew();   // a copy of the line into the bill, or out again
        parts.Post();
    } catch (const std::exception& e) {
        // The exception may arrive with no edit open, for instance when Edit itself failed, so
        // Cancel is called only if the table has left Browse.
        if (parts.State() != TVirtualTable::TState::Browse)
            parts.Cancel();
        UpdateLog(QStringLiteral("F601_Sale.tgd_SaleItemsCellClick Error:") + QString::fromUtf8(e.what()));
    }
    lf_recompute_complex();
    ShowPartRemain();
}

// In modes 2, 3 and 4 a double click toggles the mark on the current bill line, which DrawBillCell
// shows as underline and strikeout outside a part payment.
void TF601_Sale::tgd_SaleItemsDblClick()
{
    if (gConfig.PosMode != u'2' && gConfig.PosMode != u'3' && gConfig.PosMode != u'4')
        return;
    TVirtualTable& lines = DM->vtb_DTL;
    if (!lines.Active() || lines.IsEmpty())
        return;
    try {
        lines.Edit();
        if (lines.FieldByName(QStringLiteral("RES_KC_Chk")).AsString() == QStringLiteral("√")) {
            lines.FieldByName(QStringLiteral("RES_KC_Chk")).SetAsString(QStringLiteral(" "));
            lines.FieldByName(QStringLiteral("RES_KC_CFM")).SetAsString(QString());
        } else {
            // Mark and RES_KC_CFM change together in one edit: with LAST_OCNT at 3 a newly marked
            // line stores the text 3, and unmarking empties it again.
            lines.FieldByName(QStringLiteral("RES_KC_Chk")).SetAsString(QStringLiteral("√"));
            lines.FieldByName(QStringLiteral("RES_KC_CFM"))
                .SetAsString(QString::number(DM->vtb_MST.FieldByName(QStringLiteral("LAST_OCNT")).AsInteger()));
        }
        lines.Post();
    } catch (const std::exception& e) {
        lines.Cancel();
        UpdateLog(QStringLiteral("TF601_Sale.tgd_SaleItemsDblClick Error:") + QString::fromUtf8(e.what()));
    }
}
