// The sale types of pnl_Sub1: tasting, gift, waste, hospitality and
// return each end the bill at once as a sale of their own kind.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/sale/dialogs/U624_CookOption.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QLabel>

#include <exception>
#include <optional>
#include <vector>

namespace {

// One row describes one button. logInFirst points to a member of TMyConfig, not to a value, so the
// setting is read at the moment of the click and a changed configuration takes effect at once.
struct TSaleKind {
    const char* caption;
    const char* saleType;
    bool TMyConfig::*logInFirst;
    const char* noun;
};

// The row number is the button's Tag. tib_Sub1Click also tests for 3 (staff choice) and 4 (return)
// directly, so moving or inserting rows means changing those tests and the panel's button count
// too.
const TSaleKind kKinds[] = {{"시식", "005", &TMyConfig::CbTaste, "시식"},
                            {"증정", "003", &TMyConfig::CbRevice, "증정"},
                            {"폐기", "004", &TMyConfig::CbExhaust, "폐기"},
                            {"접대", "018", &TMyConfig::CbSettle, "접대"},
                            {"반품", "010", &TMyConfig::CbExhaust, "반품"}};

// What a return turns negative, header first, then every line.
const char* const kHeaderBeforeReceived[] = {"STOCK", "PREPAY", "POINT", "CPN_CNT", "SD_AMOUNT", "SD_CNT",
                                              "CUST_CNT", "CUST_CNT2", "CUST_CNT3", "REFILL_CNT", "BILL_AMT",
                                              "TTAMT", "SLAMT", "VTAMT", "DCAMT", "SVAMT", "PTAMT", "STAMT",
                                              "PTSUM", "DCSUM", "DCMaX", "JOIN_NB"};
const char* const kHeaderAfterReceived[] = {"CHANGE", "PTNSUM", "NDCAMT", "ITMCNT", "NVAMT", "PPAMT", "PPEXT",
                                             "STEXT", "PTEXT", "CUTAMT"};
const char* const kHeaderLast[] = {"CHAMT", "PTTMP", "PTONSUM", "RCVAMT2", "ORAMT"};
const char* const kLineFields[] = {"ITEM_QTY", "DV_QTY", "DCAMT", "SVAMT", "DC_AMT", "PT_AMT", "VOUCHER_QTY",
                                   "SLAMT", "VTAMT", "TTAMT"};

// Flips one field according to its type. A field the table lacks is skipped, and one of another
// type keeps its value. The row must already be in edit state, and a second call would undo the
// first.
void Negate(TVirtualTable& table, const char* name)
{
    if (!table.HasField(QLatin1String(name)))
        return;
    TField field = table.FieldByName(QLatin1String(name));
    switch (field.DataType()) {
    case TFieldType::Currency:
        field.SetAsCurrency(-field.AsCurrency());
        break;
    case TFieldType::Float:
        field.SetAsFloat(-field.AsFloat());
        break;
    case TFieldType::Integer:
    case TFieldType::Smallint:
        field.SetAsInteger(-field.AsInteger());
        break;
    default:
        break;
    }
}

// The values of a table's rows, to put back when a return can't be stored
// whole: a bill is never left half negated.
class TBillCopy {
public:
    // Both tables are copied on construction, so the object has to be created before anything is
    // negated.
    TBillCopy() : header_(Rows(DM->vtb_MST)), lines_(Rows(DM->vtb_DTL)) {}

    void Restore() const
    {
        Put(DM->vtb_DTL, lines_);
        Put(DM->vtb_MST, header_);
    }

private:
    using TRows = std::vector<std::vector<QVariant>>;

    static TRows Rows(TVirtualTable& table)
    {
        TRows rows;
        for (int n = 1; n <= table.RecordCount(); ++n) {
            const TRecordView row = table.RecordView(n);
            std::vector<QVariant> values;
            // The values follow the order of FieldNames, and Put relies on that same order to
            // match value f with field f.
            for (const QString& name : table.FieldNames())
                values.push_back(row.Value(name));
            rows.push_back(std::move(values));
        }
        return rows;
    }

    static void Put(TVirtualTable& table, const TRows& rows)
    {
        // NegateBill can throw between Edit and Post; that unfinished edit is dropped before the
        // saved values are written.
        if (table.State() != TVirtualTable::TState::Browse)
            table.Cancel();
        const QStringList names = table.FieldNames();
        // Rows are matched by position, record n with rows[n - 1], so the lines must keep their
        // order between copy and restore. The second limit guards against a table that has grown
        // since the copy.
        for (int n = 1; n <= table.RecordCount() && n <= int(rows.size()); ++n) {
            table.SetRecNo(n);
            table.Edit();
            for (int f = 0; f < names.size(); ++f)
                if (!table.FieldByName(names[f]).IsCalculated())
                    table.FieldByName(names[f]).SetValue(rows[size_t(n - 1)][size_t(f)]);
            table.Post();
        }
    }

    TRows header_;
    TRows lines_;
};

// The header's and the lines' amounts and counts turned negative.
void NegateBill()
{
    TVirtualTable& mst = DM->vtb_MST;
    try {
        mst.Edit();
        for (const char* name : kHeaderBeforeReceived)
            Negate(mst, name);
        // This has to stand after the first list, because it copies BILL_AMT when that is already
        // negative. With a bill of 12000, both BILL_AMT and RECVAMT end at -12000, whatever had
        // been received before.
        mst.FieldByName(QStringLiteral("RECVAMT")).SetAsCurrency(mst.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency());
        for (const char* name : kHeaderAfterReceived)
            Negate(mst, name);
        mst.FieldByName(QStringLiteral("RTAMT")).SetAsCurrency(Currency());
        for (const char* name : kHeaderLast)
            Negate(mst, name);
        mst.FieldByName(QStringLiteral("RT_ON")).SetAsBoolean(true);
        mst.Post();
    } catch (const std::exception& e) {
        // The error is thrown on with the table's name, so the log shows whether the header or the
        // lines failed. The caller catches it and restores the bill.
        throw std::runtime_error(std::string("vtb_mst(반품) Error:") + e.what());
    }
    TVirtualTable& lines = DM->vtb_DTL;
    try {
        for (lines.First(); !lines.Eof(); lines.Next()) {
            lines.Edit();
            for (const char* name : kLineFields)
                Negate(lines, name);
            lines.Post();
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("vtb_dtl(반품) Error:") + e.what());
    }
}

} // namespace

void TF601_Sale::BuildSaleTypePanel()
{
    // Width 0 keeps the panel out of sight until SaleTypePanel gives it its full 442.
    pnl_Sub1->resize(0, 70);
    QWidget* panel = new QWidget(pnl_Sub1);
    panel->setObjectName(QStringLiteral("Panel51"));
    panel->setGeometry(0, 0, 442, 70);
    const char* const names[] = {"TavroImgBtn1", "TavroImgBtn2", "TavroImgBtn3", "TavroImgBtn4", "TavroImgBtn105"};
    for (int k = 0; k < 5; ++k) {
        // The buttons stand 88 apart and are 86 wide: the last starts at 2 + 4 * 88 = 354 and ends
        // at 440, just inside the panel's 442.
        TTavroImgBtn* b = CommandButton(panel, QLatin1String(names[k]), k, QString::fromUtf8(kKinds[k].caption),
                                        {2 + k * 88, 3, 86, 64}, 0xE8D9C9);
        b->OnClick = [this](TTouchControl* s) { tib_Sub1Click(s); };
    }
}

TF601_Sale::TRun TF601_Sale::SaleTypePanel(TTouchButton* button)
{
    const QPoint at = button->mapTo(this, QPoint(0, 0));
    // The panel is placed relative to the pressed button but never lower than the screen's bottom
    // edge. On a screen 768 high the limit is 698: a button at y 200 puts it at 578, one at y 400
    // would give 778 and gets 698.
    pnl_Sub1->setGeometry(at.x() + 240, at.y() + 378 > height() - 70 ? height() - 70 : at.y() + 378, 442, 70);
    pnl_Sub1->raise();
    pbSub1 = true;
    return TRun::Done;
}

void TF601_Sale::tib_Sub1Click(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    // The tag indexes kKinds below, so any other value must stop here.
    if (button->Tag < 0 || button->Tag > 4)
        return;
    const TSaleKind& kind = kKinds[button->Tag];
    const QString noun = QString::fromUtf8(kind.noun);
    TDM& dm = *DM;
    // From here on every way out calls UnCheckLogin, also when the check itself fails; a new early
    // return must do the same.
    if (!dm.CheckLogin(5, gConfig.*kind.logInFirst)) {
        dm.UnCheckLogin();
        return;
    }
    if (dm.vtb_MST.FieldByName(QStringLiteral("ITMCNT")).AsInteger() == 0) {
        PosDialog(noun + QStringLiteral(" 처리할 메뉴를 입력해주세요."), dtOK, 2000);
        dm.UnCheckLogin();
        return;
    }
    // The temporary ID goes before the regular user when it is set. It is read here, ahead of the
    // UnCheckLogin calls that follow.
    const QString staff = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
    bool store = true;
    std::optional<TBillCopy> before;
    if (button->Tag == 3) {
        TF624_CookOption choice(this);
        choice.pbItemMode = 2;
        choice.lb_Title->setText(QStringLiteral("직원 선택"));
        choice.lb_ItemName->clear();
        // Without an OK in the staff choice nothing is sold and no message appears, but the login
        // is still ended and the panel closed below.
        store = ShowModal(&choice) == mrOk;
        if (store) {
            dm.vtb_MST.Edit();
            dm.vtb_MST.FieldByName(QStringLiteral("MBR_PK")).SetAsString(choice.psItemCode);
            dm.vtb_MST.FieldByName(QStringLiteral("MBR_NM")).SetAsString(choice.psName);
            dm.vtb_MST.Post();
        }
    } else if (button->Tag == 4) {
        // Only a return fills the copy, so the test of before further down is also the test
        // whether there is anything to put back.
        before.emplace();
        try {
            NegateBill();
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF601_Sale.tib_Sub1Click_") + QString::fromUtf8(e.what()));
            // The failure may have come after the header or some lines were already posted, so
            // both tables are put back. DoSale is not reached, and the panel stays open.
            before->Restore();
            dm.UnCheckLogin();
            return;
        }
    }
    if (store) {
        // The sale runs on the bill as it now stands, with a return's amounts already negative.
        // Only on failure are the positive amounts put back, so that another try does not negate
        // them twice.
        if (DoSale(QLatin1String(kind.saleType), staff)) {
            PosDialog(noun + QStringLiteral(" 처리되었습니다."), dtInfo, 2000);
        } else {
            // The bill stays as it was, for another try.
            if (before)
                before->Restore();
            PosDialog(noun + QStringLiteral(" 처리를 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
        }
    }
    dm.UnCheckLogin();
    CloseSubMenu();
    UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
}
