#pragma once
// The common data module TCM: the terminal's devices, print threads, terminal
// link, ini file, run-time libraries and the small identity routines that every
// subsystem shares. One instance, CM, lives from start-up to exit.
//
// Its operations are defined in the source file of the service they belong to:
//   shell/uKV_Common.cpp  construction, InitPOS
//   RuntimeLibraries.cpp  LoadDlls
//   VanLibraries.cpp      LoadVnDlls
//   Identifiers.cpp       GetItemIdx, GetMsgIdx, MarkCustInfo, DivideCardNo, JoinCardNo
//   config/InitConfig.cpp InitConfig
//   config/IniFile.cpp    InitConnection, LoadConnection, SaveConnection, SaveRPos, SaveCntCnf
//   SerialDevices.cpp     the serial ports, ComPortsOpen, ComPortsClose
//   Ping.cpp              CheckPing, CheckPingWhile
//   PrintSpool.cpp        PreparePrints, StopPrints
//   TerminalLink.cpp      OpenTcpCS, CloseTcpCS, ReconnectTcpCS, SendTcpPrintOrd,
//                         SendTcpPrintChng, idTCPSvExecute
//   Updater.cpp           Update_Check, CompareVersion, GetVersion, GetExeFileVersionInfo
#include "link/TerminalLink.h"

#include <QSerialPort>
#include <QString>

#include <array>

struct TVersionInfo;

class TCM {
public:
    // homeDir: the folder the terminal keeps its files in; empty means the
    // program's own folder.
    explicit TCM(const QString& homeDir = QString());
    ~TCM();
    TCM(const TCM&) = delete;
    TCM& operator=(const TCM&) = delete;

    // Serial devices: created with the module, 9600 baud 8N1, until ComPortsOpen
    // applies the settings. Kitchen printer n is com_Print_C[n - 1].
    QSerialPort com_Print_Receipt;
    std::array<QSerialPort, 20> com_Print_C;
    QSerialPort com_VFD;
    QSerialPort com_Barcode_Reader;
    QSerialPort com_Card_Reader;
    bool ComPortsOpen();
    bool ComPortsClose();

    // Start-up
    bool InitPOS();
    bool LoadDlls();
    bool LoadVnDlls();
    bool InitConnection();
    bool InitConfig();

    // Ini file
    bool LoadConnection();
    bool SaveConnection();
    bool SaveRPos();
    bool SaveCntCnf();

    // Internet check
    bool CheckPing();
    bool CheckPingWhile();

    // Version check (Updater.cpp)
    bool Update_Check();
    // True when asUpdateVer is newer than asProgVer, comparing up to four
    // dot-separated numbers (a shorter version repeats its last part).
    static bool CompareVersion(const QString& asProgVer, const QString& asUpdateVer);
    static QString GetVersion(const QString& asProgName);
    // -1 (and empty texts) when the file has no version information, else 0.
    static int GetExeFileVersionInfo(const QString& AppName, TVersionInfo& verInfo);

    // --- print spool and terminal link (PrintSpool.h, TerminalLink.h) ---
    // The print threads gReceiptThread and gCookeryThread: made from the
    // printer port settings (the main menu, after ComPortsOpen), stopped at
    // shut-down; jobs not printed by then are dropped (logged).
    bool PreparePrints();
    bool StopPrints();
    // The link by gConfig.CnTcpTp: 2 activates the server (CnTcpTp becomes 0
    // when it cannot listen), 1 sets up the client and makes gTcpThread.
    bool OpenTcpCS();
    // Ends the link: gTcpThread, the client's connection, the server.
    void CloseTcpCS();
    // For the main menu's clock on a sub terminal (CnTcpTp 1, gTcpThread
    // made, client not connected; false otherwise): connects and makes a new
    // gTcpThread. A failed connect is false; the log hears of a failing link
    // once, when it starts failing ("쓰레드 재시작 실패!" and the reason), and
    // once when it connects again, not at every try.
    bool ReconnectTcpCS();
    // A sub terminal asks the main terminal to print a table's kitchen
    // tickets / a table move's slip; not connected: the staff are told (OK
    // dialog) and the result is true. False (logged) when the write fails.
    bool SendTcpPrintOrd(qint16 aFn, qint16 aTn);
    bool SendTcpPrintChng(qint16 aFrFn, qint16 aFrTn, qint16 aToFn, qint16 aToTn);
    // The main terminal's answer lines to one command of a sub terminal
    // (interface thread; the server calls it for each line received).
    QList<QByteArray> idTCPSvExecute(const QString& command, const QString& detail);
    TLinkServer idTCPSv;
    TLinkClient idTCPCl;

    // Identifiers, card numbers
    int GetItemIdx();
    QString GetMsgIdx();
    QString MarkCustInfo(const QString& aStr);
    QString DivideCardNo(const QString& aCardNo, qint8 aOptn);
    QString JoinCardNo(const QString& aCardNo1, const QString& aCardNo2);

private:
    void InitDevices();   // SerialDevices.cpp: the ports' defaults and receive handlers

    bool linkFailing_ = false;   // the last reconnect of the terminal link failed

    QString homeDir_;
};

extern TCM* CM;
