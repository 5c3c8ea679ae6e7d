#pragma once
// The item sales summaries of the statistics menu, one design with four
// members: per item by class with its shares (TF703_CLASSIFYSUMMARY), per
// day of the month (TF705_ITEMOFDAYWEEKSUM), per weekday
// (TF707_ItemOfDayWeekSum) and per month of a year (TF708_ItemOfMonthSum).
// Filters: large and middle class, terminal, class kind, the date range (the
// year for the month report), the item type for the class summary; none
// searches when it shows.
#include "screens/backoffice/ReportFrame.h"

class TItemSummaryReport : public TReportFrame {
    Q_OBJECT
public:
    struct TSetup {
        const char* className;
        const char16_t* title;
        const char* procedure;
        const char* searchButton;
        const char* gridName;
        const char* tableName;
        int pageStep;
        bool itemType;    // the item-type filter ("유형")
        bool year;        // a year ("년도") instead of the date range
        QVector<TReportColumn> columns;   // after class, middle class and item name
    };

    TItemSummaryReport(const TSetup& setup, QWidget* parent);

    TVirtualTable cds_Summary;
    TTavroGrid* grid_Summary;
    QPushButton* btn_Search;
    QComboBox* combo_Pummokyuheing = nullptr;   // the item type
    QComboBox* combo_Year = nullptr;            // "2000" .. "2030"

    QString ItemType() const { return itemType_; }
    void Search();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const char* procedure_;
    QString itemType_;
    QStringList itemTypes_;
};

class TF703_CLASSIFYSUMMARY : public TItemSummaryReport {
    Q_OBJECT
public:
    explicit TF703_CLASSIFYSUMMARY(QWidget* parent = nullptr);
};

class TF705_ITEMOFDAYWEEKSUM : public TItemSummaryReport {
    Q_OBJECT
public:
    explicit TF705_ITEMOFDAYWEEKSUM(QWidget* parent = nullptr);
};

class TF707_ItemOfDayWeekSum : public TItemSummaryReport {
    Q_OBJECT
public:
    explicit TF707_ItemOfDayWeekSum(QWidget* parent = nullptr);
};

class TF708_ItemOfMonthSum : public TItemSummaryReport {
    Q_OBJECT
public:
    explicit TF708_ItemOfMonthSum(QWidget* parent = nullptr);
};
