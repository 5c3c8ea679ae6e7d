#pragma once
// The head office's notice board for the store ("알림 게시판"): empty until
// "조회" lists the notices; a notice chosen in the list fills the notice
// grid, and touching that fills the title and text boxes. The on-screen
// keyboard sits below. Opened modally from the sale screen (its command
// 824), made for each opening and freed.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TF640_Notification : public QDialog {
    Q_OBJECT
public:
    explicit TF640_Notification(QWidget* parent = nullptr);

    TTavroGrid* grid_Notification1;
    TVirtualTable cds_F4500_s{QStringLiteral("cds_F4500_s")};
    TTavroGrid* grid_Notification2;
    TVirtualTable cds_F4500_s2{QStringLiteral("cds_F4500_s2")};
    QLineEdit* edt_Title;
    QPlainTextEdit* edt_List;
    QPushButton* btn_Search;   // "조회"
    QPushButton* btn_Up1;
    QPushButton* btn_Down1;
    QPushButton* btn_Close;

    // The board into the list; false, with a message, when it can't be read.
    bool Search();
    // The list's current notice into the notice grid.
    bool ShowCurrent();
    // The notice grid's current row into the title and text boxes.
    void grid_Notification2MouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    bool Read(TVirtualTable& table, const QString& number);
    void Page(int rows, QPushButton* button);
};
