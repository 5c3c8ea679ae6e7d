#pragma once
// The address search ("주소검색"): the head office's address book searched by
// a place name, a touched row giving the post code and address, the rest of
// the address typed beside it. Made by its caller for one use; result 1
// ("적용") hands over edt_Zipfinder, edt_Address1, Edit1 (one blank) and
// edt_Address2.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QLineEdit;
class TTavroImgBtn;
class TTouchControl;

class TF635_SearchAddr : public QDialog {
    Q_OBJECT
public:
    explicit TF635_SearchAddr(QWidget* parent = nullptr);

    QLineEdit* edt_Addresssearch = nullptr;   // Tag 1001
    TTavroImgBtn* btn_Addrsearch = nullptr;
    TTavroGrid* grid_Addresslist = nullptr;
    TVirtualTable cds_F0001_s{QStringLiteral("cds_F0001_s")};
    TTavroImgBtn *btn_Up = nullptr, *btn_BjStock1Down = nullptr;   // 706, 707
    QLineEdit* edt_Zipfinder = nullptr;
    QLineEdit* edt_Address1 = nullptr;   // Tag 1002
    QLineEdit* edt_Address2 = nullptr;   // Tag 1003
    QLineEdit* Edit1 = nullptr;          // the separator, hidden
    TTavroImgBtn *BTN_OK = nullptr, *btnClose = nullptr;

    void Search();
    void grid_AddresslistMouseUp();
    void Scroll(TTouchControl* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Edit(const char* name, int tag, const QRect& place);
    TTavroImgBtn* Button(const char* name, const QString& caption, int tag, const QRect& place);
    void LogPress(const QString& caption);
};
