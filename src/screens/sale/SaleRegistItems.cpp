// Item registration: one item from the item master onto the bill, with its
// set components or option items as child lines, through TDM::RegItemSales.
#include "screens/sale/u601_Sale.h"
#include "screens/sale/SaleItemButtons.h"
#include "screens/sale/SaleSetEditor.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "screens/sale/dialogs/u613_Weight.h"
#include "screens/sale/dialogs/u672_ChooseM.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"
#include "controls/ModalSeam.h"

#include <QLineEdit>

#include <exception>
#include <memory>
#include <vector>

namespace {

// The arguments of TDM::RegItemSales, by name.
struct TLineArgs {
    QString code, name, unit, stCook, casher;
    Currency price1, price2, price3, dcAmount;
    int point = 0;
    double qty = 0;
    // With the defaults a line adds one piece, carries no parent and has every flag off, so a
    // caller sets just what differs.
    int addQty = 1, dvQty = 0, section = 0;
    double ptRatio = 0, dcRatio = 0;
    bool incVat = false, dischVat = false, pack = false, serv = false, cook = false, set = false, dcOn = false,
         svOn = false, ptOn = false, dcpOn = false, join = false, addForce = false, ckpr = false;
    int itemIdx = 0, parent = 0, joinNo = 0, seq = 0;
};

// The call is positional, with long runs of bool and int that the compiler would accept in a wrong
// order, so the order must follow RegItemSales exactly. Callers read a result of 0 as no line
// made.
int Register(const TLineArgs& a)
{
    return DM->RegItemSales(a.code, a.name, a.unit, a.stCook, a.casher, a.price1, a.price2, a.price3, a.dcAmount,
                            a.point, a.qty, a.addQty, a.dvQty, a.section, a.ptRatio, a.dcRatio, a.incVat, a.dischVat,
                            a.pack, a.serv, a.cook, a.set, a.dcOn, a.svOn, a.ptOn, a.dcpOn, a.join, a.addForce, a.ckpr,
                            a.itemIdx, a.parent, a.joinNo, a.seq);
}

// Reads from the row vtb_ITM stands on at this moment, so a successful Locate must come first and
// any later Locate changes what is read.
TField Item(const char* field)
{
    return DM->vtb_ITM.FieldByName(QLatin1String(field));
}

QString LineName()
{
    const QString shortName = Item("IMSNAM").AsString();
    return shortName.isEmpty() ? Item("IMNAME").AsString() : shortName;
}

bool PackedBill()
{
    return DM->vtb_MST.FieldByName(QStringLiteral("TBL_TYPE")).AsInteger() == 2;
}

// What every line takes from its own item row.
TLineArgs RowArgs(const QString& code)
{
    // Holds what is common to top and child lines. Prices, points and discounts stay at zero here,
    // and OrdinaryArgs adds them for top lines.
    TLineArgs a;
    a.code = code;
    a.name = LineName();
    a.stCook = Item("IMJOFL").AsBoolean() ? code : QString();
    a.casher = gConfig.CurrCasher;
    a.section = gConfig.CurrSection;
    a.incVat = Item("IMTXGU").AsString() == QLatin1String("1");
    // Anything but "003" switches this on, an empty field included, while incVat above needs
    // exactly "1".
    a.dischVat = Item("IMKSGU").AsString() != QLatin1String("003");
    a.pack = PackedBill();
    a.cook = Item("IMJUFL").AsBoolean();
    a.ckpr = Item("IMPRCH").AsBoolean();
    return a;
}

// The top line of an ordinary item, from the item row the master stands on.
TLineArgs OrdinaryArgs(const QString& code, int dvQty)
{
    // The master must still stand on the row of `code`: the code is passed in, but every other
    // item value comes from the current row.
    TLineArgs a = RowArgs(code);
    a.price1 = Item("IMPRC1").AsCurrency();
    a.price2 = Item("IMPRC2").AsCurrency();
    a.price3 = Item("IMPRC3").AsCurrency();
    a.dcAmount = Item("IMDAMT").AsCurrency();
    a.point = Item("IMPAMT").AsInteger();
    a.dvQty = dvQty;
    a.ptRatio = Item("IMPORT").AsFloat();
    a.dcRatio = Item("IMDCRT").AsFloat();
    a.dcOn = Item("IMHJFL").AsBoolean();
    a.ptOn = Item("IMPOFL").AsBoolean();
    a.dcpOn = Item("IMHIFL").AsBoolean();
    return a;
}

// A child line of `parent`: its own item row's flags, no price unless given.
TLineArgs ChildArgs(const QString& code, int parent, int offset)
{
    TLineArgs a = RowArgs(code);
    // Overrides the default of 1. Set and option children put their own quantity back, while
    // course dishes leave 0 and use qty instead.
    a.addQty = 0;
    a.parent = parent;
    a.itemIdx = parent + offset;
    return a;
}

// Moves the master's row as a side effect, and the Item() reads that follow depend on it.
bool LocateItem(const QString& code)
{
    return DM->vtb_ITM.Locate(QStringLiteral("IMITNB"), code);
}

// Child rows are copied into these before any child is registered, so the scan of the detail table
// is finished when LocateItem and Register begin to move other tables.
struct TChild {
    QString code;
    double qty;
    int seq;
    Currency price;
};

}  // namespace

// True means the entry was dealt with, not that a line was added: a cancelled course also gives
// true. On false the scanner path goes on to its next reading of the code.
bool TF601_Sale::RegistItems(const QString& asItemCode, const QString& asBarcode, int aDvQty)
{
    const bool found = RegistLines(asItemCode, asBarcode, aDvQty);
    if (found)
        KeepCounterBill();
    return found;
}

bool TF601_Sale::RegistLines(const QString& asItemCode, const QString& asBarcode, int aDvQty)
{
    try {
        if (SaleSetEditor::ChooseSet(*this, asItemCode))
            return true;
        TVirtualTable& items = DM->vtb_ITM;
        // A filter left on the master would hide rows from Locate and make a known item look
        // unknown.
        items.SetFiltered(false);
        // When both a code and a barcode are given, the code decides and the barcode is not
        // searched.
        const bool byCode = !asItemCode.isEmpty();
        const bool placing = item_Reg == QLatin1String("itemreg");
        if (placing && asBarcode.isEmpty() && (!byCode || !LocateItem(asItemCode)))
            return SaleItemButtons::Register(*this, QString(), aDvQty);   // a new item at an empty button
        // Besides testing that the item exists, this puts the master on its row for the reads
        // below.
        if (byCode ? !LocateItem(asItemCode) : !items.Locate(QStringLiteral("IMBAR"), asBarcode))
            return false;
        // Code and kind are copied now because later lookups of children move the master to other
        // rows.
        const QString code = Item("IMITNB").AsString();
        const QString kind = Item("IMSTGU").AsString();
        // An item of this kind is taken as handled without any line on the bill.
        if (kind == QLatin1String("2"))
            return true;
        if (kind == QLatin1String("3"))
            return RegistCourse(code);
        // Sets and option items pass this test and go on to their own branches even while items
        // are being placed.
        if (placing && byCode && kind != QLatin1String("1") && !DM->CheckOPOItm(code))
            return SaleItemButtons::Register(*this, code, aDvQty);

        if (kind == QLatin1String("1")) {
            TLineArgs set = OrdinaryArgs(code, byCode ? 0 : aDvQty);
            set.set = true;
            const int parent = Register(set);
            // Without a parent line there is nothing for the components to hang on, so they are
            // left out and the entry still counts as handled.
            if (parent == 0)
                return true;
            std::vector<TChild> children;
            TVirtualTable& components = DM->vtb_SetDtl;
            components.SetFiltered(false);
            for (components.First(); !components.Eof(); components.Next())
                if (components.FieldByName(QStringLiteral("ISITNB")).AsString() == code)
                    children.push_back({components.FieldByName(QStringLiteral("ISGUCD")).AsString(),
                                        components.FieldByName(QStringLiteral("ISQTY")).AsFloat(),
                                        components.FieldByName(QStringLiteral("ISCSEQ")).AsInteger(), Currency()});
            int offset = 0;
            for (const TChild& c : children) {
                // A component missing from the master is skipped before the offset grows, so the
                // indexes stay consecutive: with parent 5 and the second of three missing, the
                // others become 6 and 7.
                if (!LocateItem(c.code))
                    continue;
                TLineArgs child = ChildArgs(c.code, parent, ++offset);
                child.casher = set.casher;
                child.section = set.section;
                // The stored quantity is a float and is cut to a whole number, so 2.5 gives 2.
                child.addQty = int(c.qty);
                child.joinNo = int(c.qty);
                child.seq = c.seq;
                child.set = true;
                Register(child);
            }
            return true;
        }

        if (DM->CheckOPOItm(code)) {
            // Built before the dialog opens, while the master surely stands on this item.
            const TLineArgs top = OrdinaryArgs(code, byCode ? 0 : aDvQty);
            TF672_ChooseM dialog(this);
            if (ShowModal(&dialog) != mrOk)
                return RegistPlain(code, byCode, aDvQty);   // closed without an option
            TLineArgs joined = top;
            joined.join = true;
            const int parent = Register(joined);
            // The dialog was confirmed with no option set chosen, so the joined line stands alone.
            if (parent == 0 || dialog.piItemSeq == 0)
                return true;
            std::vector<QString> triggers;
            std::vector<TChild> added;
            TVirtualTable& details = DM->vtb_OPOD;
            details.SetFiltered(false);
            for (details.First(); !details.Eof(); details.Next()) {
                if (details.FieldByName(QStringLiteral("NDSEQ")).AsInteger() != dialog.piItemSeq)
                    continue;
                const QString item = details.FieldByName(QStringLiteral("NDITNB")).AsString();
                // A flagged detail names an item already on the bill that is to be marked. An
                // unflagged one becomes a new child line with its own quantity and price.
                if (details.FieldByName(QStringLiteral("NDFLAG")).AsBoolean())
                    triggers.push_back(item);
                else
                    added.push_back({item, details.FieldByName(QStringLiteral("NDQTY")).AsFloat(), 0,
                                     details.FieldByName(QStringLiteral("NDUPRC")).AsCurrency()});
            }
            TVirtualTable& lines = DM->vtb_DTL;
            // Searching for JOINITEM_ON false finds a line not yet joined. Once marked it no
            // longer matches, so the same item listed twice marks two lines.
            for (const QString& item : triggers)
                if (lines.Locate(QStringLiteral("ITEM_CODE;JOINITEM_ON"), {item, false})) {
                    lines.Edit();
                    lines.FieldByName(QStringLiteral("JOINITEM_ON")).SetAsBoolean(true);
                    lines.Post();
                }
            int offset = 0;
            for (const TChild& c : added) {
                if (!LocateItem(c.code))
                    continue;
                TLineArgs child = ChildArgs(c.code, parent, ++offset);
                child.casher = top.casher;
                child.section = top.section;
                // The option's price goes into all three price levels, so it holds whichever of
                // them the bill uses.
                child.price1 = child.price2 = child.price3 = c.price;
                child.addQty = int(c.qty);
                child.joinNo = int(c.qty);
                child.join = true;
                Register(child);
            }
            return true;
        }

        if (placing && byCode)
            return false;   // item placement belongs to the item register window
        return RegistPlain(code, byCode, aDvQty);
    } catch (const std::exception& e) {
        // An exception ends as false, the same answer as an unknown item, so RegistItems does not
        // call KeepCounterBill.
        UpdateLog(QStringLiteral("TF601_Sale.RegistItems Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// The item as one line of its own; an item sold by the kilogram asks its
// weight first (cancelled: nothing is registered).
bool TF601_Sale::RegistPlain(const QString& code, bool byCode, int aDvQty)
{
    // Looks the item up again because the option dialog may have run since the caller read the
    // row.
    if (!LocateItem(code))
        return false;
    TLineArgs line = OrdinaryArgs(code, byCode ? 0 : aDvQty);
    if (byCode) {
        line.unit = QStringLiteral("kg");
        const int perKg = Item("imyprc1").AsInteger();
        // The weight is asked for only with a unit of KG in either case and a price per kilogram
        // above zero. An item found by barcode never gets here.
        if (Item("imldan").AsString().compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0 && perKg > 0) {
            TF613_Weight weight(this);
            weight.edt_ItemName->setText(Item("IMNAME").AsString());
            weight.edt_Unit->setText(QString::number(perKg));
            // OK replaces the price and quantity, cancel drops the line, and any other result
            // registers it with the master's price.
            switch (ShowModal(&weight)) {
            case mrOk:
                line.price1 = Currency(weight.PricePerKg());
                line.qty = weight.Kilograms();
                break;
            case mrCancel:
                return false;
            default:
                break;
            }
        }
    }
    Register(line);
    return true;
}

// A course and the dishes chosen in the course dialog; the master stands on
// the course's row. A course line is always new.
bool TF601_Sale::RegistCourse(const QString& code)
{
    // Holds a dialog made just for this call and deletes it on every return. A dialog that exists
    // already is borrowed and stays alive.
    std::unique_ptr<TF612_CourceModify> own;
    TF612_CourceModify* dialog = F612_CourceModify;
    if (!dialog) {
        own = std::make_unique<TF612_CourceModify>(this);
        dialog = own.get();
    }
    dialog->gsItemCode = code;
    dialog->pbMode = false;
    dialog->edt_Name->setText(Item("IMSNAM").AsString());
    dialog->edt_Price->setText(IntCmStr(Item(gConfig.PriceMode ? "IMPRC2" : "IMPRC1").AsCurrency()));
    // The course's values are taken before the dialog runs and before the dish lookups move the
    // master.
    TLineArgs course = OrdinaryArgs(code, 0);
    // A cancelled course still returns true, so the caller does not try the code as something
    // else.
    if (ShowModal(dialog) != mrOk)
        return true;
    const int courses = dialog->CourseQty();
    course.addForce = true;
    course.serv = true;
    course.addQty = courses;
    const int parent = Register(course);
    if (parent == 0)
        return true;
    // Ten rows of nine buttons. Row 2, column 3 is button 21 and gets offset 24 and seq 3. Ten
    // offsets are set apart for each row, so no two dishes share an index.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 9; ++c) {
            const TKeywordImgBtn* dish = dialog->btn_Menu[size_t(r * 9 + c)];
            // The lookup stands last so that the master moves only for a pressed dish, and
            // ChildArgs then reads that dish's row.
            if (!dish || !dish->Down() || !LocateItem(dish->HelpKeyword))
                continue;
            TLineArgs child = ChildArgs(dish->HelpKeyword, parent, 10 * r + c + 1);
            child.casher = course.casher;
            child.section = course.section;
            // HelpContext is the number of portions in one course, with 0 counted as 1: three
            // courses give 6 for a value of 2, and 3 for a value of 0.
            child.qty = double(courses) * (dish->HelpContext != 0 ? dish->HelpContext : 1);
            child.seq = r + 1;
            child.joinNo = 1;
            child.serv = true;
            Register(child);
        }
    return true;
}
