#pragma once
// The settlement reissue screen ("정산 재출력"): the settlement rows stored
// for one business date of this terminal, a tapped row's statement in the
// preview, its reprints (closing statement, settlement sheet, sales detail
// sheet), the re-settlement of the chosen date and the deletion of a row.
// Re-settling and deleting rewrite stored rows: they ask the closing right
// (6, with a login when the terminal is set so) and log who did it. Every
// call goes to the head office when the terminal works online and not
// locally, else to the local twins. Created by its opener for each opening.
#include "controls/TavroGrid.h"
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDialogTitle;

class TF661_ReissueSett : public QDialog {
    Q_OBJECT
public:
    explicit TF661_ReissueSett(QWidget* parent = nullptr);

    QDateEdit* IDATE;                    // the chosen business date
    TTavroGrid* grd_inquiry;
    TVirtualTable tbl_inquiry{QStringLiteral("tbl_inquiry")};   // what the list shows
    QPlainTextEdit* Memo1;               // the preview
    QWidget* img_ScrollLayer;            // turns drags over the preview into line scrolls
    QPushButton* btnClose;
    QPushButton* btn_Bunrusearch;        // "조 회"
    QPushButton* btn_JengSanprint;       // "정산인쇄"
    QPushButton* btn_Mechulprint;        // "세부인쇄"
    QPushButton* btn_Exactprint1;        // "출 력"
    QPushButton* BTN_RESETTLE;           // "재정산"
    QPushButton* BTN_DELETE;             // "삭 제"
    QPushButton* BTN_SCROLLUP;           // "▲": 10 rows towards the end
    QPushButton* BTN_SCROLLDOWN;         // "▼": 10 rows towards the start

    // Fills the list for a date ("yyyymmdd") of the terminal; false after a
    // failure (logged, told).
    bool lf_inquiry(const QString& company, const QString& store, const QString& posId, const QString& date);
    // The current row's statement into the preview; false (and the preview
    // as it was) when it cannot be built.
    bool PrintReceipt();
    // A tap on the list: the row's date becomes the chosen date, then the preview.
    void grd_inquiryMouseUp();
    // The drag layer's finger: down, moved, up (vertical positions).
    void ScrollLayerDown(int y);
    void ScrollLayerMove(int y);
    void ScrollLayerUp();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TSheet { Closing, Settlement, Sales };
    void Press(QPushButton* button);
    void Search();
    void Reprint(TSheet sheet);
    void Delete();
    void Resettle();
    // The right to rewrite stored rows; the user who holds it, or empty.
    QString RewriteRight();
    QString ChosenDate() const;
    int CurrentIndex() const;   // the current row in rows_, -1 without one

    TRowSet rows_;                // the listed rows, all columns
    bool headOffice_ = false;     // where they were read
    bool pDown = false;
    int pY = 0;
};
