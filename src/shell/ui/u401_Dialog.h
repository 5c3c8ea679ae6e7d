#pragma once
// The message dialog that PosDialog shows: one window for every question and
// notice of the system, with a queue of messages that arrive while it shows.
// Created once at start-up (F401_Dialog) and installed with
// InstallPosDialogWindow; the core reaches it only through PosDialog.
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <functional>

#include "platform/PosDialog.h"

class QColor;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// Title strip of our borderless windows: paints its band, and dragging it
// moves the window (through the window system when it can, else by hand).
class TDialogTitle : public QWidget {
    Q_OBJECT
public:
    explicit TDialogTitle(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragging_ = false;
    QPoint grabOffset_;   // press point relative to the window's top left
};

// A flat, rounded 135 x 41 button of our dialogs; its command code is the
// dynamic property "Tag". It takes no focus, so Enter never presses it.
QPushButton* MakeDialogButton(QWidget* parent, const QString& name, int tag, const QColor& face);

class TF401_Dialog : public QDialog, public IPosDialogHandler {
    Q_OBJECT
public:
    explicit TF401_Dialog(QWidget* parent = nullptr);
    ~TF401_Dialog() override;

    // Queues the message, sets the window up for the kind and, unless it shows
    // already (then mrNone at once), shows it modally and returns its result.
    int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay) override;
    QObject* DialogObject() override { return this; }

    // The business date stored for this terminal in the local table STARTDATE,
    // or an invalid date when it has no row. The local database sets it; while
    // it is unset, dtstart shows today.
    static std::function<QDate()> StoredStartDate;

    TDialogTitle* img_Title;
    QLabel* lb_Caption;
    QLabel* la_waringDt;
    QFrame* pnl_Message;
    QLabel* lb_Message;
    QDateEdit* DtPicker;
    QPushButton* btn_Yes;   // Tag 302, mrYes
    QPushButton* btn_OK;    // Tag 301, mrOk
    QPushButton* btn_No;    // Tag 303, mrNo
    QTimer* tmr_Stay;

    // Messages waiting while the dialog shows, and their display times in
    // milliseconds as decimal text.
    QStringList gsl_Message;
    QStringList gsl_Delay;
    int piDelay = 0;              // display time of the message showing; 0: no automatic close
    QElapsedTimer StartTime;      // since the message showing began
    bool gb_Modal = true;         // false only for dtInfo
    QDate SetCloseDt;             // the business date on opening, the picker's date on closing

public Q_SLOTS:
    // Escape or closing the window: the dialog closes with mrCancel and the
    // waiting messages are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetupKind(TPosDlgType ADlgFlag);
    void ShowNextMessage();
    void PlaceWindow();
    void btnClick(QPushButton* button);
    void tmr_StayTimer();
};

extern TF401_Dialog* F401_Dialog;

// Makes dlg the window PosDialog shows and F401_Dialog (nullptr: neither).
void InstallPosDialogWindow(TF401_Dialog* dlg);
