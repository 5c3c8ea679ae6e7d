#include "screens/backoffice/u665_ProductRegister.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kForm = QStringLiteral("F665_ProductRegister");
// The fields keep above the on-screen keyboard, which sits at 175 from the top.
constexpr int kRowHeight = 36;

void CloseKeyboard()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

} // namespace

TF665_ProductRegister::TF665_ProductRegister(QWidget* parent) : QDialog(parent)
{
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("품목 간편 등록"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 458);
    setFont(QFont(kFontFamily, 12));
    setStyleSheet(QStringLiteral("QDialog { background: #f4f6fa; border: 2px solid #3d4b60; }"));
    auto* heading = new QLabel(QStringLiteral("품목 간편 등록"), this);
    heading->setGeometry(0, 0, 1024, 44);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(QFont(kFontFamily, 16, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("background: #1f3350; color: white;"));

    const auto row = [this](const QString& caption, const QString& name, int x, int y, int width) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(x, y, 110, kRowHeight);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(x + 112, y, width, kRowHeight);
        return edit;
    };
    DebunName = row(QStringLiteral("대 분 류"), QStringLiteral("DebunName"), 20, 50, 200);
    DebunName->setReadOnly(true);
    JungbunName = row(QStringLiteral("중 분 류"), QStringLiteral("JungbunName"), 360, 50, 200);
    JungbunName->setReadOnly(true);
    edt_Name = row(QStringLiteral("제 품 명"), QStringLiteral("edt_Name"), 20, 92, 300);
    edt_Name->setMaxLength(30);
    edt_Price = row(QStringLiteral("제품단가"), QStringLiteral("edt_Price"), 460, 92, 140);
    edt_Price->setMaxLength(10);
    auto* typeCaption = new QLabel(QStringLiteral("유 형"), this);
    typeCaption->setGeometry(20, 134, 110, kRowHeight);
    combo_Pummokyuheing = new QComboBox(this);
    combo_Pummokyuheing->setObjectName(QStringLiteral("combo_Pummokyuheing"));
    combo_Pummokyuheing->setGeometry(132, 134, 200, kRowHeight);
    connect(combo_Pummokyuheing, &QComboBox::activated, this, [this](int index) { TypeChosen(index); });
    edt_PointBiyul = row(QStringLiteral("포인트 비율"), QStringLiteral("edt_PointBiyul"), 460, 134, 80);
    edt_PointBiyul->setMaxLength(3);

    // The keyboard has no OK key: registering has a button of its own.
    btn_Register = MakeBackOfficeButton(this, QStringLiteral("btn_Register"), QStringLiteral("등 록"), 1,
                                        {740, 92, 130, 78});
    connect(btn_Register, &QPushButton::clicked, this, [this] {
        Register();
        UpdateLog(QStringLiteral("TF665_ProductRegister:") + btn_Register->text());
    });
    btnClose = MakeBackOfficeButton(this, QStringLiteral("btnClose"), QStringLiteral("닫 기"), -1,
                                    {878, 92, 130, 78});
    connect(btnClose, &QPushButton::clicked, this, [this] {
        CloseKeyboard();
        done(mrNo);
        UpdateLog(QStringLiteral("TF665_ProductRegister:") + btnClose->text());
    });
}

void TF665_ProductRegister::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    combo_Pummokyuheing->clear();
    ComboBox1.clear();
    try {
        const TRowSet types = DM->ServerProc(QStringLiteral("GP_SELECT_F0011_POPUPCOMMON1"),
                                             {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode),
                                              Param(QStringLiteral("a_gucd"), QStringLiteral("02"))});
        for (int r = 0; r < types.RowCount(); ++r) {
            combo_Pummokyuheing->addItem(types.Value(r, QStringLiteral("CDNAME")).toString());
            ComboBox1 << types.Value(r, QStringLiteral("CDSSCD")).toString();
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF665_ProductRegister.Pummok Error:") + QString::fromUtf8(e.what()));
    }
    // The second type is the default, whatever its code; its code is "1".
    combo_Pummokyuheing->setCurrentIndex(combo_Pummokyuheing->count() > 1 ? 1 : -1);
    Edit1 = QStringLiteral("1");
    if (F403_keyboard) {
        F403_keyboard->move(mapToGlobal(QPoint(73, 175)));
        F403_keyboard->pCurrForm = this;
        F403_keyboard->CurrEdit = edt_Name;
        F403_keyboard->show();
    }
    edt_Name->setFocus();
}

void TF665_ProductRegister::TypeChosen(int index)
{
    Edit1 = combo_Pummokyuheing->itemText(index) != u"전체" ? ComboBox1.value(index) : QString();
}

void TF665_ProductRegister::done(int result)
{
    CloseKeyboard();
    QDialog::done(result);
}

bool TF665_ProductRegister::Register()
{
    const QString name = edt_Name->text().trimmed();
    const QString price = edt_Price->text().trimmed();
    if (name.isEmpty()) {
        PosDialog(QStringLiteral("제품명을 입력해 주세요!"), dtInfo, 2000);
        return false;
    }
    if (price.isEmpty()) {
        PosDialog(QStringLiteral("제품단가를 입력해 주세요!"), dtInfo, 2000);
        return false;
    }
    // A price is whole won; anything else is refused and kept for correction.
    static const QRegularExpression wholeWon(QStringLiteral("^[0-9]{1,10}$"));
    if (!wholeWon.match(price).hasMatch()) {
        PosDialog(QStringLiteral("제품단가는 숫자(원 단위)로만 입력해 주세요!"), dtInfo, 2000);
        return false;
    }
    bool pointOk = false;
    const int pointRate = edt_PointBiyul->text().trimmed().toInt(&pointOk);
    try {
        const TRowSet known = DM->ServerProc(QStringLiteral("GP_SELECT_F0200_ITEMNAME"),
                                             {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode),
                                              Param(QStringLiteral("a_buut"), gConfig.StoreCode),
                                              Param(QStringLiteral("a_name"), name)});
        if (!known.IsEmpty()) {
            PosDialog(known.Value(0, QStringLiteral("imiqnm")).toString()
                          + QStringLiteral(" 제품은 이미 존재합니다. 제품을 확인하고 입력하시기 바랍니다."),
                      dtInfo, 3000);
            return false;
        }
        if (PosDialog(QStringLiteral("품목등록 하시겠습니까?"), dtYesNo) != mrYes)
            return false;
        const QDate today = Clock().now().date();
        const auto text = [](const char* n, const QString& v) { return Param(QLatin1String(n), v); };
        const auto number = [](const char* n, int v) { return Param(QLatin1String(n), v); };
        const auto flag = [](const char* n, bool v) { return Param(QLatin1String(n), v); };
        TProcParams p = {text("IMCMCD", gConfig.CompanyCode), text("IMBUUT", gConfig.StoreCode), text("IMITNB", {}),
                         text("IMITTY", Edit1), NullParam(QStringLiteral("IMBAR"), TParamType::String),
                         text("IMRFID", {}), text("IMNAME", name), text("IMSNAM", name)};
        for (const char* n : {"IMENAM", "IMSTAN", "IMORIG", "IMMAKE", "IMICUS", "IMDAMD"})
            p << text(n, {});
        p << text("IMSTDT", DateKey(today)) << text("IMEDDT", DateKey(today.addDays(7300))) << number("IMJJGO", 0)
          << text("IMPGKI", StrAName) << text("IMPMKI", StrBName);
        for (const char* n : {"IMIGRA", "IMIMID", "IMSDKI", "IMSJKI", "IMPRKI"})
            p << text(n, {});
        p << Param(QStringLiteral("IMPRC1"), price.toLongLong()) << number("IMPRC2", 0) << number("IMPRC3", 0)
          << flag("IMPUFL", false) << text("IMCOLOR", {}) << text("IMBDAN", {}) << text("IMMDAN", {})
          << text("IMLDAN", QStringLiteral("EA")) << number("IMMCAL", 1) << number("IMSCAL", 0) << number("IMUWET", 0);
        for (const char* n : {"IMJDAN", "IMIDAN", "IMTDAN", "IMSDAN", "IMCDAN"})
            p << text(n, {});
        p << text("IMEDAN", QStringLiteral("EA")) << text("IMKSGU", QStringLiteral("001"))
          << text("IMIDGU", QStringLiteral("D")) << text("IMTXGU", QStringLiteral("1")) << text("IMSTGU", {});
        for (const char* n : {"IMPSFL", "IMJKFL", "IMJUFL", "IMBDFL", "IMSDFL", "IMPOFL", "IMHIFL", "IMHJFL", "IMEVFL",
                              "IMOPLO", "IMSSFL"})
            p << flag(n, true);
        p << flag("IMFLAG", false) << flag("IMJOFL", false) << NullParam(QStringLiteral("IMSEQ"), TParamType::Integer)
          << flag("IMUSFL", false) << number("IMPORT", pointOk ? pointRate : 0) << number("IMPAMT", 0)
          << number("IMDCRT", 0) << number("IMDAMT", 0) << number("IMJEGO", 0);
        for (const char* n : {"IMBUM1", "IMBUM2", "IMBUM3", "IMBUM4", "IMBUM5"})
            p << NullParam(QLatin1String(n), TParamType::String);
        p << text("IMWORK", gConfig.CnUserID) << text("IMPGID", kForm)
          << Param(QStringLiteral("imbhup"), Currency(0)) << number("IMJUPR", 0) << text("IMNTAG", {})
          << text("IMPDAN", {}) << text("IMLINB", {});
        DM->ServerProc(QStringLiteral("GP_INSERT_F0200_ITEMENTRY"), p);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF665_ProductRegister.FormCloseQuery Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("품목을 등록하지 못했습니다. 연결을 확인해 주세요."), dtInfo, 2000);
        return false;
    }
    done(mrOk);
    return true;
}
