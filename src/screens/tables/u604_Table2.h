#pragma once
// The table picker of a reservation ("예약테이블 선택"): the floor plans of
// TBLCNF with every table as a white panel; a touch marks a table chosen
// (yellow) or not, "입 력" hands the chosen tables back as the tables text
// ("1\3|1\5|2\2"), "닫 기" leaves the text as it was. Both answer mrCancel.
// The panels exist only from LoadTable to FreeTable.
#include "screens/tables/BookingRules.h"

#include <QDialog>

#include <array>

class QPushButton;
class QStackedWidget;
class QWidget;
class TTavroImgBtn;

class TF604_Table2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFloors = 20;
    static constexpr int kTablesPerFloor = 64;

    explicit TF604_Table2(QWidget* parent = nullptr);
    ~TF604_Table2() override;

    // In: the reservation's tables text; out after "입 력": the chosen tables.
    QString ps_Tables;

    // The panels of every floor's tables; false, logged, on failure.
    bool LoadTable();
    void FreeTable();
    // First floor page; the tables of ps_Tables chosen.
    void FormShow();
    // The panel of a table (both counted from 1), or nullptr.
    QPushButton* Panel(int floor, int table) const;
    int CurrentFloor() const;

    std::array<TTavroImgBtn*, 8> btnLayer{};
    TTavroImgBtn* btn_Input;
    TTavroImgBtn* btn_Close;
    QStackedWidget* pgcLayers;
    qint8 piPage = 0;

private:
    void LayerClick(TTavroImgBtn* button);
    void SpreadLayers();
    void Input();

    std::array<QWidget*, kFloors> pnl_S{};
    std::array<QPushButton*, kFloors * kTablesPerFloor> panels_{};
};

// The picker made at start-up; the reservation screen makes its own when there is none.
extern TF604_Table2* F604_Table2;
