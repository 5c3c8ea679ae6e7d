// Page 2, second sub-page: printing, copy counts, the customer display and
// the four receipt message lines.
#include "config/MyConfig.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/u302_ConfigEnv.h"
#include "controls/TavroImgBtn.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

using namespace ConfigChoices;

namespace {

// Makes one check box per table row and binds it to its bool. The row number gives both the object
// name and the tag, so the first row is prt_CheckBox1 with tag 201 and the seventh prt_CheckBox7
// with tag 207. Reordering rows therefore renames controls.
void PrintFlags(Tf302_ConfigEnv& s, TConfigForm& form)
{
    struct {
        const char* caption;
        bool* field;
    } flags[] = {
        {"무상품목 금액인쇄 안함", &gConfig.serviceitemprint}, {"인쇄미리보기 설정", &gConfig.PrPreview},
        {"바코드 인쇄", &gConfig.PrBarcode},                   {"대기표발행", &gConfig.PrWaitSlip},
        {"주방프린터 사용", &gConfig.PrCookery},               {"주문완료시 계산서 출력", &gConfig.PrOrdRcpt},
        {"주방프린터 전송", &gConfig.PrBakeryKitchen},
    };
    int k = 1;
    for (const auto& f : flags) {
        const QByteArray name = "prt_CheckBox" + QByteArray::number(k);
        QCheckBox* box = form.Check(name.constData(), QString::fromUtf8(f.caption), 200 + k);
        // CaptionBoxes is shared with the sale page, which uses tags 1 to 14 and 101 to 112, so
        // the tags here have to stay clear of those ranges and of 301 and 302 below.
        s.CaptionBoxes.insert(200 + k, box);
        s.Bindings.Flag(box, *f.field);
        ++k;
    }
    // This list has no caption of its own; it is made by hand and placed on the line after the
    // check boxes.
    auto* node = new QComboBox(form.Page());
    node->setObjectName(QStringLiteral("prt_ComboBox1"));
    node->addItems({"양쪽", "계산대", "주방", "주방전체"});
    form.Line(node, 120);
    s.Bindings.Choice(node, gConfig.PrCookeryNode);
}

// Binds nine copy counts, prt_Edit1 to prt_Edit9 in table order, and then the message type list.
// The fields are qint8, which holds no more than 127.
void Copies(Tf302_ConfigEnv& s, TConfigForm& form)
{
    struct {
        const char* caption;
        qint8* field;
    } counts[] = {
        {"대 기 표   발 행", &gConfig.PcWaitSlip}, {"현   금   결   제", &gConfig.PcCash},
        {"현   금   승   인", &gConfig.PcCashBill}, {"카   드   승   인", &gConfig.PcCard},
        {"주 문   영 수 증", &gConfig.PcOD},       {"납 품   영 수 증", &gConfig.PcDV},
        {"계 산 서   발 행", &gConfig.countbill},  {"매 장   주 문 서", &gConfig.PcCookOD},
        {"직   접   서   명", &gConfig.PcCardDirect},
    };
    int k = 1;
    for (const auto& c : counts) {
        const QByteArray name = "prt_Edit" + QByteArray::number(k++);
        s.Bindings.Whole(form.Edit(name.constData(), QString::fromUtf8(c.caption)), *c.field);
    }
    QStringList types;
    // The loop gives "Type 1" to "Type 7" at positions 0 to 6; the two entries added after it take
    // positions 7 and 8, so a position is one less than the type number.
    for (int t = 1; t <= 7; ++t)
        types << QStringLiteral("Type %1").arg(t);
    types << QStringLiteral("Type 8-RES") << QStringLiteral("Type 9");
    s.Bindings.Choice(form.List("prt_ComboBox2", QStringLiteral("주방메세지 타입"), types), gConfig.PrCookeryMode);
}

// A read-only path with its file button: the chosen file goes into the edit
// (its end in view); a cancelled dialog leaves the path as it was.
QLineEdit* FileRow(Tf302_ConfigEnv& s, TConfigForm& form, const char* name, const QString& caption, int tag,
                   const QString& title, const QString& filter)
{
    QLineEdit* edit = form.Edit(name, caption);
    edit->setReadOnly(true);
    auto* button = new TTavroImgBtn(form.Page());
    // Tag 1111 selects the logo button's name; another tag gets the picture button's name.
    button->setObjectName(tag == 1111 ? QStringLiteral("Logo_Btn") : QStringLiteral("Pic_Btn"));
    button->Tag = tag;
    button->SetCaption(QStringLiteral("..."));
    // The button is placed from the edit's finished geometry, so it follows the form's layout.
    // QRect::right() is the last pixel inside: an edit at 100 with width 50 ends at 149, and the
    // button starts at 155.
    button->setGeometry(edit->geometry().right() + 6, edit->y(), 40, edit->height());
    // The handler runs long after this function has returned, so title and filter are copied. Only
    // the screen is held by reference and must outlive the button.
    button->OnClick = [&s, edit, title, filter, button](TTouchControl*) {
        UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + title);
        QFileDialog dialog(&s, title, QString(), filter);
        dialog.setObjectName(QStringLiteral("dlg_File"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        // Read-only stops typing, not setText. The path reaches gConfig through the Text binding
        // the caller adds to the returned edit, not from here.
        edit->setText(dialog.selectedFiles().first());
        edit->setCursorPosition(int(edit->text().size()));
    };
    return edit;
}

// Builds the customer display's settings. The weather area needs two controls: the visible list
// shows area names, while the hidden AreaEdit holds the key that is loaded and saved.
void Display(Tf302_ConfigEnv& s, TConfigForm& form)
{
    QCheckBox* use = form.Check("SMnt_CheckBox2", QStringLiteral("고객모니터 사용"), 302);
    s.CaptionBoxes.insert(302, use);
    s.Bindings.Flag(use, gConfig.SubMonitor);
    s.Bindings.Whole(form.Edit("SMnt_Edit1", QStringLiteral("위치정렬  (세로)")), gConfig.SubTop);
    s.Bindings.Whole(form.Edit("SMnt_Edit2", QStringLiteral("위치정렬  (가로)")), gConfig.SubLeft);
    s.Bindings.Choice(form.List("SMnt_ComboBox1", QStringLiteral("모니터    해상도"), {"800*480", "800*640", "1024*768"}),
                      gConfig.SubDispRes);
    s.Bindings.Choice(form.List("SMnt_ComboBox2", QStringLiteral("모니터 표시모드"),
                                {"모드1", "모드2", "모드3", "모드4(포인트표시X)"}),
                      gConfig.SubLogoMode);
    s.Bindings.Text(FileRow(s, form, "SMnt_Edit3", QStringLiteral("회   사   로   고"), 1111,
                            QStringLiteral("LogoFile 불러오기"), QStringLiteral("JPG (*.jpg *.jpeg)")),
                    gConfig.SubLogoFile);
    s.Bindings.Text(FileRow(s, form, "SMnt_Edit4", QStringLiteral("사 진 / 동 영 상"), 1112,
                            QStringLiteral("FlashFile 불러오기"), QStringLiteral("SWF, JPG (*.swf *.jpg *.jpeg)")),
                    gConfig.SubLogoMedia);
    s.AreaList = form.List("SMnt_ComboBox3", QStringLiteral("지   역   날   씨"), WeatherAreas());
    // A QComboBox selects its first entry when filled; this clears it, so no area appears chosen
    // before the settings are loaded.
    s.AreaList->setCurrentIndex(-1);
    s.AreaEdit = new QLineEdit(form.Page());
    s.AreaEdit->setObjectName(QStringLiteral("area_Edit1"));
    s.AreaEdit->hide();
    // Names and keys are matched by position alone, so WeatherAreas() and WeatherAreaKeys() must
    // keep the same order.
    QObject::connect(s.AreaList, &QComboBox::activated, s.AreaEdit,
                     [&s](int i) { s.AreaEdit->setText(WeatherAreaKeys().value(i)); });
    s.Bindings.Add(
        [&s] {
            // The key has to be in the edit before AreaNameChange() runs, so that the call finds
            // the newly loaded value there.
            s.AreaEdit->setText(gConfig.AreaWeather);
            s.AreaNameChange();
        },
        [&s] { gConfig.AreaWeather = s.AreaEdit->text(); });
    QCheckBox* name = form.Check("SMnt_CheckBox1", QStringLiteral("고 객 명   표 시"), 301);
    s.CaptionBoxes.insert(301, name);
    s.Bindings.Flag(name, gConfig.SubDispCustName);
}

void Messages(Tf302_ConfigEnv& s, TConfigForm& form)
{
    // The array is local but its pointers lead into gConfig, so the bindings below copy the
    // pointer and stay valid after the function ends.
    QString* lines[] = {&gConfig.PrMessage1, &gConfig.PrMessage2, &gConfig.PrMessage3, &gConfig.PrMessage4};
    for (int k = 0; k < 4; ++k) {
        const QByteArray name = "bill_Edit" + QByteArray::number(k + 1);
        QLineEdit* e = form.Edit(name.constData(), QStringLiteral("영수증 문구 %1").arg(k + 1));
        e->setMaxLength(42);
        s.MessageEdits[size_t(k)] = e;
        QString* field = lines[k];
        // MessageLine is applied in both directions, so the text shown and the text stored go
        // through the same shaping.
        s.Bindings.Add([e, field] { e->setText(MessageLine(*field)); },
                       [e, field] { *field = MessageLine(e->text()); });
    }
}

} // namespace

// The form is only a local helper; what has to last is kept in the page's controls and in s.
// Messages follows Display with no Column call between them, so both share one column. Qt's Tab
// order follows creation, so it goes from the flags to the copies, then the display and the
// message lines.
void ConfigPages::Printing(Tf302_ConfigEnv& s, QWidget* page)
{
    TConfigForm form(page, 20, 10, 230, 0);
    form.OnCaption = [&s](int tag) { s.ToggleByCaption(tag); };
    form.Title(QStringLiteral("인쇄"));
    PrintFlags(s, form);
    form.Column(700, 10, 140, 80);
    form.Title(QStringLiteral("출력 매수"));
    Copies(s, form);
    form.Column(300, 10, 140, 180);
    form.Title(QStringLiteral("고객 모니터"));
    Display(s, form);
    form.Skip();
    form.Title(QStringLiteral("영수증 문구"));
    Messages(s, form);
}
