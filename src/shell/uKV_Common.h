#pragma once
// The common data module TCM: the terminal's devices, print threads, terminal
// link, ini file, run-time libraries and the small identity routines that every
// subsystem shares. One instance, CM, lives from start-up to exit.
//
// Its operations are defined in the source file of the service they belong to:
//   uKV_Common.cpp        construction, InitPOS
//   RuntimeLibraries.cpp  LoadDlls, LoadVnDlls
//   Identifiers.cpp       GetItemIdx, GetMsgIdx, MarkCustInfo, DivideCardNo, JoinCardNo
//   config/InitConfig.cpp InitConfig
//   config/IniFile.cpp    InitConnection
#include <QString>

class TCM {
public:
    // homeDir: the folder the terminal keeps its files in; empty means the
    // program's own folder.
    explicit TCM(const QString& homeDir = QString());
    ~TCM();
    TCM(const TCM&) = delete;
    TCM& operator=(const TCM&) = delete;

    // Start-up
    bool InitPOS();
    bool LoadDlls();
    bool LoadVnDlls();
    bool InitConnection();
    bool InitConfig();
    bool Update_Check();
    bool OpenTcpCS();

    // Shut-down
    void StopPrints();
    void ComPortsClose();
    void CloseTcpCS();

    // Identifiers, card numbers
    int GetItemIdx();
    QString GetMsgIdx();
    QString MarkCustInfo(const QString& aStr);
    QString DivideCardNo(const QString& aCardNo, qint8 aOptn);
    QString JoinCardNo(const QString& aCardNo1, const QString& aCardNo2);

private:
    QString homeDir_;
};

extern TCM* CM;
