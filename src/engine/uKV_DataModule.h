#pragma once
// The data module TDM: the two database connections, the in-memory tables of
// the bill and of the master data, and the operations on them. One instance,
// DM, lives from start-up to exit.
//
// The class spans subsystems; each defines its operations in a source file of
// its own folder:
//   engine/uKV_DataModule.cpp     creation, OpenVTables
//   shell/Connections.cpp         SDB_Open, LDB_Open, the online check, the clock
//   shell/ProcedureCalls.cpp      head-office and local procedure calls
//   shell/PendingServices.cpp     services until they are built
#include "platform/Currency.h"
#include "platform/ProcParams.h"
#include "platform/VirtualTable.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class RpcClient;
class TRowSet;

class TDM {
public:
    TDM();   // the creation handler (DataModuleCreate)
    ~TDM();   // out of line: RpcClient is only declared here
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // In-memory tables, opened once at start-up by OpenVTables.
    TVirtualTable vtb_MST{"vtb_MST"};
    TVirtualTable vtb_DTL{"vtb_DTL"};
    TVirtualTable vtb_SST{"vtb_SST"};
    TVirtualTable vtb_MMO{"vtb_MMO"};
    TVirtualTable vtb_ORD{"vtb_ORD"};
    TVirtualTable vtb_EVT{"vtb_EVT"};
    TVirtualTable vtb_ITK1{"vtb_ITK1"};
    TVirtualTable vtb_ITK2{"vtb_ITK2"};
    TVirtualTable vtb_ITM{"vtb_ITM"};
    TVirtualTable vtb_CMCD{"vtb_CMCD"};
    TVirtualTable vtb_PRT{"vtb_PRT"};
    TVirtualTable vtb_DSV{"vtb_DSV"};
    TVirtualTable vtb_PtnM{"vtb_PtnM"};
    TVirtualTable vtb_PtnD{"vtb_PtnD"};
    TVirtualTable vtb_DCM{"vtb_DCM"};
    TVirtualTable vtb_DCD{"vtb_DCD"};
    TVirtualTable vtb_SetGrp{"vtb_SetGrp"};
    TVirtualTable vtb_SetDtl{"vtb_SetDtl"};
    TVirtualTable vtb_OPOM{"vtb_OPOM"};
    TVirtualTable vtb_OPOD{"vtb_OPOD"};
    TVirtualTable vtb_evt_coupon{"vtb_evt_coupon"};
    TVirtualTable vtb_CKST{"vtb_CKST"};
    TVirtualTable vtb_SetGp{"vtb_SetGp"};
    TVirtualTable VTB_F4400{"VTB_F4400"};
    TVirtualTable vtb_preMST{"vtb_preMST"};
    TVirtualTable vtb_ticket{"vtb_ticket"};
    // Work tables, opened by the operations that use them.
    TVirtualTable vtb_Buf{"vtb_Buf"};
    TVirtualTable vtb_Buf1{"vtb_Buf1"};
    TVirtualTable vtb_CloseCHK{"vtb_CloseCHK"};

    // Section sums of the bill (suffix 1) and of the discount work copy (suffix 2).
    Currency pcSUM1, pcDCSum1, pcSVSum1, pcPTSum1, pcPT1Sum1, pcSLSum1,
             pcVTSum1, pcBlSum1, pcNdcSum1, pcPDCSum1, pcNVSum1, pcPTOnSm1;
    Currency pcSUM2, pcDCSum2, pcSVSum2, pcPTSum2, pcPT1Sum2, pcSLSum2,
             pcVTSum2, pcBlSum2, pcNdcSum2, pcPDCSum2, pcNVSum2, pcPTOnSm2;
    bool pbComputMode = false;

    bool OpenVTables();

    // Connections and online state
    std::unique_ptr<RpcClient> ROChannel;   // the head-office channel, made by SDB_Open
    QSqlDatabase LocalConnection() const;   // the local database opened by LDB_Open
    bool SDB_Open();
    // The local database: the SQLite file gsHomeDir + CnLocalDBName + ".db"
    // when CnLocalIP is empty or just names this machine ("127.0.0.1",
    // "localhost", "::1", "(local)", "."), else the PostgreSQL server CnLocalIP
    // ("host" or "host,port") with CnLocalDBName, CnLocalID, CnLocalPW; the
    // rule in full: shell/Connections.h.
    bool LDB_Open(bool aOpt);
    bool GetIntyn();
    bool GetSEVer_yn();
    bool GetSrvTime();
    bool GetlocTime();
    bool lf_insert_LocalSync();

    // Procedure calls. Each throws on failure (unreachable head office, a
    // missing procedure, an SQL error); the calling operation catches, logs
    // "Class.Method Error:" + message and reports failure.
    bool UseHeadOffice() const;   // localyn is not "1" and the terminal is online
    TRowSet ServerProc(const QString& name, const TProcParams& params);
    TRowSet ServerQuery(const QString& sql, const TProcParams& params);   // read-only at the head office
    TRowSet LocalProc(const QString& name, const TProcParams& params);
    TRowSet LocalQuery(const QString& sql, const TProcParams& params);

    // Configuration row of the head office and its local twin (config/)
    bool LoadConfig();
    bool LoadLConfig();

    // Business day and cash session (shell/)

    // Staff logins and rights (shell/)

    // In-memory master tables and their loaders (localdb/)

    // Master data load at Sales, local copies, download date (localdb/)
};

extern TDM* DM;
