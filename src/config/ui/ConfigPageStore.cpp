// Page 1: who the terminal is, as the head office configured it; nothing
// here can be changed.
#include "config/MyConfig.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/u302_ConfigEnv.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// Shows ten settings in disabled edits and makes the memo and the logo box.
void ConfigPages::Store(Tf302_ConfigEnv& s, QWidget* page)
{
    TConfigForm form(page, 30, 20, 130, 300);
    form.Title(QStringLiteral("매장 정보"));
    struct {
        const char* name;
        const char* caption;
        QString* field;
    } rows[] = {
        {"info_Edit1", "밴사업자 명", &gConfig.VANName[0]},   {"info_Edit2", "밴    번   호", &gConfig.VANNumber[0]},
        {"info_Edit3", "회   사    명", &gConfig.StoreName}, {"info_Edit4", "지   점    명", &gConfig.BranchName},
        {"info_Edit5", "사업자 번호", &gConfig.RegNo},        {"info_Edit6", "주          소", &gConfig.Address},
        {"info_Edit7", "전 화  번 호", &gConfig.StorePhone}, {"info_Edit8", "회 사  코 드", &gConfig.CompanyCode},
        {"info_Edit9", "지 점  코 드", &gConfig.StoreCode},  {"info_Edit10", "포 스  번 호", &gConfig.PosID},
    };
    for (const auto& r : rows) {
        QLineEdit* e = form.Edit(r.name, QString::fromUtf8(r.caption));
        e->setEnabled(false);
        QString* field = r.field;
        // The binding goes one way: loading fills the edit, and the empty second function makes a
        // save leave the setting alone. field is copied out of the row because the table ends with
        // this function, while the pointer itself leads into gConfig.
        s.Bindings.Add([e, field] { e->setText(SettingText(*field)); }, [] {});
    }
    // The memo and the logo box are placed by fixed coordinates, outside the form's layout. They
    // get no content here; s keeps the pointers so they can be filled later.
    s.StoreMemo = new QPlainTextEdit(page);
    s.StoreMemo->setObjectName(QStringLiteral("info_Memo1"));
    s.StoreMemo->setGeometry(500, 52, 480, 140);
    s.StoreMemo->setEnabled(false);
    s.LogoBox = new QLabel(page);
    s.LogoBox->setObjectName(QStringLiteral("img_Logo"));
    s.LogoBox->setGeometry(500, 210, 300, 200);
    s.LogoBox->setFrameShape(QFrame::Box);
}
