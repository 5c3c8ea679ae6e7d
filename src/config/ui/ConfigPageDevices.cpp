// Page 6 (behind the administrator password): POS mode and menu rows,
// ports of the printers and readers, the pole display, system options, the
// VAN and the link between the shop's terminals. The VAN key is never shown: its edit starts empty and a typed key
// replaces the stored one.
#include "config/MyConfig.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/u302_ConfigEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

using namespace ConfigChoices;

namespace {

// Binds a small number that is itself the list position, unlike Bindings.Choice, which stores a
// digit character. The field is held by reference and must outlive the bindings.
void Lines(Tf302_ConfigEnv& s, QComboBox* list, qint8& field)
{
    // With five entries 3 selects the fourth, while 7 or a negative value selects nothing.
    s.Bindings.Add([list, &field] { list->setCurrentIndex(field >= 0 && field < list->count() ? field : -1); },
                   [list, &field] {
                       // No selection leaves the field alone, so a value the list cannot show
                       // survives a save.
                       if (list->currentIndex() >= 0)
                           field = qint8(list->currentIndex());
                   });
}

// The kitchen printers' ports or speeds: row k is element k - 1.
QTableWidget* KitchenList(QWidget* page, const char* name, int x, const QString& title)
{
    auto* t = new QTableWidget(20, 1, page);
    t->setObjectName(QLatin1String(name));
    // The tables stand at a fixed height outside the form's cursor. The title and six rows above
    // end at 10 + 7 * 32 = 234, so four more rows fit before they would run into the tables.
    t->setGeometry(x, 370, 170, 300);
    t->setHorizontalHeaderLabels({title});
    QStringList rows;
    for (int k = 1; k <= 20; ++k)
        rows << QStringLiteral("  주방%1").arg(k);
    t->setVerticalHeaderLabels(rows);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void BindKitchen(Tf302_ConfigEnv& s, QTableWidget* t, TBoundedArray<QString, 0, 20>& field)
{
    s.Bindings.Add(
        [t, &field] {
            // Fill may run again: setItem takes ownership of the new item and deletes the one it
            // replaces.
            for (int k = 0; k < 20; ++k)
                t->setItem(k, 0, new QTableWidgetItem(SettingText(field[k])));
        },
        [t, &field] {
            // item() is null for a cell that was never filled, and such a cell stores an empty
            // text.
            for (int k = 0; k < 20; ++k)
                field[k] = t->item(k, 0) ? t->item(k, 0)->text() : QString();
        });
}

void Ports(Tf302_ConfigEnv& s, TConfigForm& form, QWidget* page)
{
    // The position becomes the stored digit, so choosing the third mode stores '2'. Reordering or
    // inserting entries would change the meaning of settings already saved; new modes belong at
    // the end.
    s.Bindings.Choice(form.List("FDM_ComboBox1", QStringLiteral("포 스 모 드"),
                                {"베이커리", "베이커리 주문", "카페", "카페 주문", "레스토랑"}),
                      gConfig.PosMode);
    // The entries equal their positions, so the number picked is the number Lines stores.
    const QStringList rows = {"0", "1", "2", "3", "4"};
    Lines(s, form.List("FDM_ComboBox2", QStringLiteral("대분류단수"), rows), gConfig.TypeALines);
    Lines(s, form.List("FDM_ComboBox3", QStringLiteral("중분류단수"), rows), gConfig.TypeBLines);
    // The qualifier is needed because this function's own name hides ConfigChoices::Ports. A port
    // missing from the list stays stored until another is chosen.
    s.Bindings.ListText(form.List("FDM_ComboBox4", QStringLiteral("프린터포트"), ConfigChoices::Ports()),
                        gConfig.PeReceiptPort);
    // Has to come right after its port's list, since EditBeside uses the row placed last.
    s.Bindings.Text(form.EditBeside("FDM_Edit1"), gConfig.PeReceiptBaudrate);
    s.Bindings.ListText(form.List("FDM_ComboBox5", QStringLiteral("바코드포트"), ConfigChoices::Ports()),
                        gConfig.PeBarcodePort);
    s.Bindings.Text(form.EditBeside("FDM_Edit2"), gConfig.PeBarcodeBaudrate);
    // KBD is appended to a fresh copy of the list, so the other port lists do not offer it.
    s.Bindings.ListText(form.List("FDM_ComboBox6", QStringLiteral("MSR  포트"),
                                  ConfigChoices::Ports() << QStringLiteral("KBD")),
                        gConfig.PeCardPort);
    s.Bindings.Text(form.EditBeside("FDM_Edit3"), gConfig.PeCardBauerate);
    // The two tables are matched by row: row 3 of each holds the port and the speed of the same
    // kitchen printer, element 2 of both arrays.
    BindKitchen(s, KitchenList(page, "FDM_ValueListEditor1", 20, QStringLiteral("포트")), gConfig.PeCookeryPort);
    BindKitchen(s, KitchenList(page, "FDM_ValueListEditor2", 200, QStringLiteral("속도")),
                gConfig.PeCookeryBaudrate);
}

void Pole(Tf302_ConfigEnv& s, TConfigForm& form)
{
    // The caption passes its tag to ToggleByCaption, so the number given here and the key in
    // CaptionBoxes must be the same.
    QCheckBox* use = form.Check("FDC_CheckBox1", QStringLiteral("금액표시기 사용"), 401);
    s.CaptionBoxes.insert(401, use);
    s.Bindings.Flag(use, gConfig.VFDUse);
    // Stored as '0', '1' or '2' by position, so the order of these entries is part of the saved
    // setting.
    s.Bindings.Choice(form.List("FDC_ComboBox1", QStringLiteral("CDP 종류"), {"양쪽", "계산대", "주방"}),
                      gConfig.VFDType);
    s.Bindings.ListText(form.List("FDC_ComboBox2", QStringLiteral("CDP 포트"), ConfigChoices::Ports()),
                        gConfig.VFDPort);
    s.Bindings.Text(form.EditBeside("FDC_Edit1"), gConfig.VFDBaudrate);
}

void System(Tf302_ConfigEnv& s, TConfigForm& form)
{
    // Keeps a check box's name, caption and field together. The pointers lead straight into
    // gConfig, so the bindings made from them stay valid after this local array is gone.
    struct {
        const char* name;
        const char* caption;
        bool* field;
    } flags[] = {
        {"FDV_CheckBox1", "프로그램 자동 업데이트", &gConfig.UpdateOn},
        {"FDV_CheckBox2", "판매시 자동 생산 적용", &gConfig.StAutoProduce},
        {"FDV_CheckBox3", "현금영수증 자진신고", &gConfig.cashbillyn},
    };
    // The three flags take tags 501 to 503 in table order. The hidden box below has 504 written
    // out, so a fourth flag would need that number moved.
    int tag = 501;
    for (const auto& f : flags) {
        QCheckBox* box = form.Check(f.name, QString::fromUtf8(f.caption), tag);
        // The tag is raised here, after Check has used it, so caption and map entry agree.
        s.CaptionBoxes.insert(tag++, box);
        s.Bindings.Flag(box, *f.field);
    }
    s.Bindings.Text(form.Edit("FDV_Edit1", QStringLiteral("자진신고 번호")), gConfig.cashbillno);
    // Its caption toggles a box that is never shown and stores nothing.
    QCheckBox* hidden = form.Check("FDV_CheckBox4", QStringLiteral("기프티콘 사용"), 504);
    // Hides the box alone; its caption is a separate label, which stays visible and keeps its row.
    hidden->hide();
    s.CaptionBoxes.insert(504, hidden);
    s.Bindings.Text(form.Edit("FDV_Edit2", QStringLiteral("기프티콘   ID")), gConfig.gifticonid);
    // The VAN edits on this page work on element 0 of their arrays.
    s.Bindings.Text(form.Edit("FDV_Edit3", QStringLiteral("V A N 회사명")), gConfig.VANName[0]);
    s.Bindings.Text(form.Edit("FDV_Edit4", QStringLiteral("V A N   번 호")), gConfig.VANNumber[0]);
    QLineEdit* key = form.Edit("FDV_Edit5", QStringLiteral("KEY"));
    key->setEchoMode(QLineEdit::Password);
    key->setPlaceholderText(QStringLiteral("바꿀 때만 입력"));
    // Bound by hand instead of with Text, because Text would show the stored key and would
    // overwrite it with an empty edit.
    s.Bindings.Add([key] { key->clear(); },
                   [key] {
                       // An empty edit means no change, so the key can be replaced here but not
                       // erased.
                       if (!key->text().isEmpty())
                           gConfig.VANKey[0] = key->text();
                       // Emptied after storing too, so the typed key does not linger in the
                       // control and a later Store does not write it again.
                       key->clear();
                   });
    s.Bindings.ListText(form.List("FDV_ComboBox1", QStringLiteral("사인패드 포트"), ConfigChoices::Ports()),
                        gConfig.VANSignPort[0]);
    s.Bindings.Text(form.EditBeside("FDV_Edit6"), gConfig.VANSignBaudrate[0]);
}

// Where a sub terminal finds its main terminal, and the port the main
// terminal listens on; the ini file keeps them.
void Link(Tf302_ConfigEnv& s, TConfigForm& form)
{
    // Both edits are also kept on the screen object, so their typed text can be reached apart from
    // the bindings.
    s.LinkAddress = form.Edit("FDL_Edit1", QStringLiteral("메인 포스 주소"));
    s.Bindings.Text(s.LinkAddress, gConfig.CnTcpIp);
    s.LinkPort = form.Edit("FDL_Edit2", QStringLiteral("연결 포트"));
    // Whole turns a text that is no number into 0, so the port has to be checked as typed, before
    // Store runs.
    s.Bindings.Whole(s.LinkPort, gConfig.CnTcpPt);
}

} // namespace

// Builds the page in three columns, at 20, 420 and 730, and adds its bindings to the screen's list
// as it goes. Running it twice for one screen would bind the fields twice.
void ConfigPages::Devices(Tf302_ConfigEnv& s, QWidget* page)
{
    TConfigForm form(page, 20, 10, 110, 130);
    // Set before the first Check, which copies it into its caption. The lambda holds the screen by
    // reference, so the screen must outlive the page's labels.
    form.OnCaption = [&s](int tag) { s.ToggleByCaption(tag); };
    form.Title(QStringLiteral("장치"));
    Ports(s, form, page);
    // Starts to the right of the second kitchen table, which ends at 200 + 170 = 370.
    form.Column(420, 10, 120, 150);
    form.Title(QStringLiteral("금액표시기"));
    Pole(s, form);
    form.Skip();
    form.Title(QStringLiteral("시스템"));
    System(s, form);
    form.Column(730, 10, 120, 150);
    form.Title(QStringLiteral("매장 연결"));
    Link(s, form);
}
