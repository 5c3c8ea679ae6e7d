#pragma once
// The stock count ("당일 재고 수정" on the settlement screen): the items of a
// sale class, a production class or an order pattern with their book stock;
// staff key the counted stock on the pad, the adjustment is book minus
// counted, and "확 인" stores the adjustments at the head office as one
// stock-issue document (asked first, told after, the count kept on the
// screen). "인쇄" prints a count sheet with blanks for counting by hand, also
// after the save. Head office only.
#include "controls/TavroGrid.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QPushButton;

class TF663_FixDailyStock : public QDialog {
    Q_OBJECT
public:
    explicit TF663_FixDailyStock(QWidget* parent = nullptr);

    enum { tagPos = 1, tagProduct = 3, tagPurchase = 9, tagBackspace = -10, tagDot = 190, tagClose = -1 };

    TVirtualTable CDS_GRAND{QStringLiteral("CDS_GRAND")};
    TVirtualTable CDS_MIDDLE{QStringLiteral("CDS_MIDDLE")};
    TVirtualTable VIR_TABLE{QStringLiteral("VIR_TABLE")};
    TTavroGrid* GRID_GRAND;
    TTavroGrid* GRID_MIDDLE;
    TTavroGrid* GRID_STOCK;
    QPushButton* BTN_POS;
    QPushButton* BTN_PRODUCT;
    QPushButton* BTN_PURCHASE;
    QPushButton* btn_Pad[10];      // "0" .. "9"
    QPushButton* btn_Dot;
    QPushButton* btn_Back;
    QPushButton* btn_Enter;
    QPushButton* btn_Cancel;
    QPushButton* btn_Ok;
    QPushButton* BTN_PRINT;
    QPushButton* btn_Close;

    void BTN_POSClick(int grouping);
    void GRID_GRANDCellClick();
    void GRID_MIDDLECellClick();
    void GRID_STOCKCellClick();
    void PadKey(int tag);
    void btn_EnterClick();
    // The save; true when a document was stored.
    bool btn_OkClick();
    bool BTN_PRINTClick();

private:
    QPushButton* Button(const QString& name, const QString& caption, int tag, const QRect& place, bool logged,
                        std::function<void()> work);
    bool Read(TVirtualTable& table, const QString& procedure, const TProcParams& params, const QStringList& fields);
    void LoadItems(const QString& large, const QString& middle);
    void ClearCount();
    QString grouping_;   // "1", "3" or "9"
    QString padText_;    // the counted stock being keyed for the current row
    // The counted stock each row (item and unit) was last stored with; a
    // later save books only the difference.
    QHash<QString, double> booked_;
};
