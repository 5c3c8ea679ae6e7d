#pragma once
// The settings screen: a manager edits gConfig on the terminal itself. Six
// pages, one shown at a time, switched by the page buttons (Tags 400-404;
// the sixth, devices and system, only after the administrator password):
// 1 store information (read only), 2 sale options and printing (two
// sub-pages), 3 points, 4 table layout, 5 sale-screen function buttons,
// 6 devices, POS mode, VAN and system.
//
// Opening fills every control from gConfig (FillBoxes). Each page's save
// button stores the controls of every page (StoreConfig), then the local
// twin of the configuration row and, online, the head office's row (offline
// the change is marked to go up at the next online start; the staff are told
// where it went), then the current floor's tiles. Closing asks nothing and
// drops what was not saved. Presses are logged "Tf302_ConfigEnv_New:" +
// caption; no password or key is ever shown or logged.
#include "config/ui/ConfigBindings.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;
class TFunctionButtonPage;
class TTableLayoutPage;

class Tf302_ConfigEnv : public QDialog {
    Q_OBJECT
public:
    explicit Tf302_ConfigEnv(QWidget* parent = nullptr);
    ~Tf302_ConfigEnv() override;

    void FormShow();
    void FillBoxes();
    void StoreConfig();

    // The save of every page's save button; `caption` is the button's.
    void Save(const QString& caption);
    // Page buttons: Tag 400-404 shows page Tag - 400; sub-page buttons 400, 401.
    void ShowPage(int tag);
    void ShowSubPage(int tag);
    // The page-6 button: the administrator password first.
    void OpenProtectedPage();
    // A check box's caption pressed: toggles the box its Tag names.
    void ToggleByCaption(int tag);
    // Puts the weather area of the hidden edit into the list (AreaNameChange).
    void AreaNameChange();

    // Fetches the SMARTRO working keys after a save; true when they came.
    // None installed: the fetch fails (the staff are told).
    static std::function<bool()>& WorkingKeyDownload();

    QStackedWidget* PageControl1;
    QStackedWidget* PageControl2;
    std::array<TTavroTrnBtn*, 6> PageButtons{};   // TavroTrnBtn1 .. TavroTrnBtn6
    TTavroTrnBtn* TavroTrnBtn7;
    TTavroTrnBtn* TavroTrnBtn8;
    TTavroImgBtn* TavroImgBtn7;                   // close
    TTableLayoutPage* Layout;
    TFunctionButtonPage* Buttons;

    // Widgets the pages share with the screen's rules.
    QPlainTextEdit* StoreMemo = nullptr;          // page 1: the four message lines
    QLabel* LogoBox = nullptr;                    // page 1: the logo picture
    std::array<QLineEdit*, 4> MessageEdits{};     // bill_Edit1 .. bill_Edit4
    QLineEdit* BellFirst = nullptr;
    QLineEdit* BellLast = nullptr;
    QLineEdit* LinkAddress = nullptr;             // page 6: the main terminal's address
    QLineEdit* LinkPort = nullptr;                // page 6: the link's port
    QComboBox* AreaList = nullptr;
    QLineEdit* AreaEdit = nullptr;                // hidden: the stored name

    TConfigBindings Bindings;
    QHash<int, QCheckBox*> CaptionBoxes;          // by the caption label's Tag

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The link's place as the ini file holds it.
    struct TLinkPlace {
        QString address;
        qint32 port = 0;
    };
    void SaveLink(const TLinkPlace& before);
    void BuildFrame();
    TTavroTrnBtn* SaveButton(QWidget* page, const char* name);
    void RefreshStorePage();
    bool LoadLogo();
    void AfterSave();
    void LogPress(const QString& caption);
};
