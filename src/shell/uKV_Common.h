#pragma once
// The common data module TCM: the terminal's devices, print threads, terminal
// link, ini file, run-time libraries and the small identity routines that every
// subsystem shares. One instance, CM, lives from start-up to exit.
//
// Its operations are defined in the source file of the service they belong to:
//   uKV_Common.cpp        construction, InitPOS
//   RuntimeLibraries.cpp  LoadDlls
//   VanLibraries.cpp      LoadVnDlls
//   Identifiers.cpp       GetItemIdx, GetMsgIdx, MarkCustInfo, DivideCardNo, JoinCardNo
//   config/InitConfig.cpp InitConfig
//   config/IniFile.cpp    InitConnection, LoadConnection, SaveConnection, SaveRPos, SaveCntCnf
//   SerialDevices.cpp     the serial ports, ComPortsOpen, ComPortsClose
//   Ping.cpp              CheckPing, CheckPingWhile
#include <QSerialPort>
#include <QString>

#include <array>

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

    bool Update_Check();
    bool OpenTcpCS();

    // Shut-down
    void StopPrints();
    void CloseTcpCS();

    // Identifiers, card numbers
    int GetItemIdx();
    QString GetMsgIdx();
    QString MarkCustInfo(const QString& aStr);
    QString DivideCardNo(const QString& aCardNo, qint8 aOptn);
    QString JoinCardNo(const QString& aCardNo1, const QString& aCardNo2);

private:
    void InitDevices();   // SerialDevices.cpp: the ports' defaults and receive handlers

    QString homeDir_;
};

extern TCM* CM;
