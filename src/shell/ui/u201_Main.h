#pragma once
// The main menu, the program's main window and the terminal's home screen:
// twelve command buttons (the command code in each button's Tag), the
// business-date choice, opening and closing the store, and a 500 ms clock. It
// lives from start-up to exit; closing it ends the program.
#include <QDateTime>
#include <QWidget>

struct TMyConfig;

class QTimer;
class TTavroTrnBtn;
class TTouchControl;

class TF201_Main : public QWidget {
    Q_OBJECT
public:
    explicit TF201_Main(QWidget* parent = nullptr);
    ~TF201_Main() override;

    // Command codes of the buttons' Tags.
    enum {
        cmdExit = -1, cmdSales = 301, cmdUnsupported = 302, cmdSettings = 303, cmdRemoteSupport = 304,
        cmdSettlement = 305, cmdStatistics = 306, cmdPortal = 307, cmdTransfer = 308, cmdOpenStore = 309,
        cmdCloseStore = 310, cmdAttendance = 311
    };

    TTavroTrnBtn* TavroTrnBtn1;   // exit
    TTavroTrnBtn* TavroTrnBtn2;   // Sales
    TTavroTrnBtn* TavroTrnBtn3;   // settlement
    TTavroTrnBtn* TavroTrnBtn4;   // web portal
    TTavroTrnBtn* TavroTrnBtn5;   // statistics
    TTavroTrnBtn* TavroTrnBtn6;   // settings
    TTavroTrnBtn* TavroTrnBtn7;   // not supported
    TTavroTrnBtn* TavroTrnBtn8;   // remote support
    TTavroTrnBtn* TavroTrnBtn9;   // data transfer
    TTavroTrnBtn* TavroTrnBtn10;  // attendance
    TTavroTrnBtn* btn_OpenStore;
    TTavroTrnBtn* btn_CloseStore;
    QWidget* Label1;              // hidden hot spot: the table tile test screen
    QTimer* Timer1;

    bool pbPushed = false;        // a selling session runs
    bool pbLc = false;            // the local connection must be restored
    QString pbmaclose_gb;         // "11" once Sales offered to close a past day

    void ButtonClick(TTouchControl* Sender);
    // With abOPened: closes an open business day or opens a closed one (the
    // opening-float window). Always: shows the matching store button. False
    // when the opening was cancelled or the close failed (the day stays open).
    bool OpenStore(bool abOPened);
    // Writes the business date into the terminal's local STARTDATE row.
    void INUPDATE(const QDateTime& a_StartDate);
    void KillProcess(const QString& name);
    qint64 GetPIDfromExeName(const QString& name);
    void Timer1Timer();
    void OnActivation();
    void OnDeactivation();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTavroTrnBtn* MakeButton(const QString& name, int tag, QPoint at, const QString& face);
    void FormShow();
    void FormClose();
    // The command of a code; false when it ended silently (no log line).
    bool RunCommand(int tag, TTavroTrnBtn* button);
    bool Sales(TTavroTrnBtn* button);
    bool Settlement();
    bool OpenStoreCommand();
    bool CloseStoreCommand();
    bool Attendance();
    bool Exit();
    // Login and right, then the screen of class T shown modally and freed.
    template <class T>
    bool GuardedScreen(bool TMyConfig::*right, const char* refusal);
    // The login of a command (when logins are asked per command) and a right;
    // a refused right offers another staff member's login.
    bool Login();
    bool Right(bool TMyConfig::*right, const QString& refusal);
    // A manager's temporary login, then the screen of class T.
    template <class T>
    bool ManagerScreen();
    // The business-date choice; false when the date question was answered No.
    bool ChooseBusinessDate();
    void StartCompanion();

    bool shown_ = false;
};

extern TF201_Main* F201_Main;
