#pragma once
// The data module TDM: the two database connections, the in-memory tables of
// the bill and of the master data, and the operations on them. One instance,
// DM, lives from start-up to exit.
//
// The class spans subsystems; each defines its operations in a source file of
// its own folder:
//   engine/uKV_DataModule.cpp     creation, OpenVTables
//   engine/SaleTables.cpp         layouts of the bill's tables
//   shell/Connections.cpp         SDB_Open, LDB_Open, the online check, the clock
//   shell/ProcedureCalls.cpp      head-office and local procedure calls
//   shell/BusinessDay.cpp         business day and cash session
//   shell/Login.cpp               staff logins and rights
//   config/ConfigRow.cpp          the configuration row and its local twin
//   localdb/ItemLoader.cpp, MasterLoaders.cpp, OfflineLoaders.cpp   master tables
//   localdb/SaleLists.cpp, LocalCopies.cpp, DownloadDate.cpp        the load at Sales
//   records/SaleRecordServices.cpp  sale count, sale batches, event-coupon numbers
#include "platform/Currency.h"
#include "platform/ProcParams.h"
#include "platform/VirtualTable.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
             pcVTSum2, pcBlSum2, pcNDCSum2, pcPDCSum2, pcNVSum2, pcPTOnSm2;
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

    // Configuration row of the head office and its local twin (config/).
    // Each logs "TDM.<name> Error:" + the message on failure and returns false;
    // a read without a row for the terminal returns false and changes nothing.
    bool LoadConfig();
    bool LoadLConfig();
    bool SaveConfig();
    bool SaveLConfig();

    // Business day and cash session (shell/BusinessDay.cpp). The day's state
    // is the PLMAGU of the terminal's current F4600 session row: "1" opening
    // float, "2" store closed, "3" closing cancelled, "4" closing settlement
    // ("5", a middle settlement, leaves the state alone). Each operation
    // catches its own failure, logs "TDM.<name> Error:" + message and answers
    // false.
    bool lf_isopenstore();    // the day is open ("1", "3" or "4")
    bool lf_ismagamstore();   // the closing settlement is recorded, the store not closed ("4")
    // True while the business date still needs its closing settlement: no
    // closing recorded, or sales recorded after it. aOptn is not used.
    bool CheckClose(QChar aOptn = QChar());
    // aOption QChar(1) records aAmount as the business date's opening float,
    // QChar(0) only reads; true when the procedure returned the opening row,
    // which goes to aRow when given.
    bool StartCash(Currency aAmount, QChar aOption, TRowSet* aRow = nullptr);
    bool CloseCash();         // records the store close of the business date
    // Empties the local open-order tables and the item counters and resets the
    // kitchen order number, in one transaction: all of it or nothing.
    bool ClearAllLcTbls();

    // Staff logins and rights (shell/Login.cpp)
    // With abLogin a temporary login comes first (the login window in mode 1;
    // cancelled: "로그인 해주세요." and false); then the right aMode (0 to 9;
    // above 9: true) of the temporary user when one is in force, else of the
    // cashier; a missing right shows its refusal "권한이 없습니다N.".
    bool CheckLogin(quint8 aMode, bool abLogin);
    // Ends the temporary login: CnTempID, CnTempName and the Pmt rights emptied.
    bool UnCheckLogin();

    // In-memory master tables and their loaders: layouts in
    // localdb/MasterTables.cpp, loaders in localdb/ItemLoader.cpp,
    // MasterLoaders.cpp and OfflineLoaders.cpp. A loader returns false when its
    // table is closed, or after logging "TDM.<name> Error:" + the message.
    // The last master-data download as "YYYY-MM-DD"; below "2000-01-01" means
    // none is recorded and the item and common-code loads run in full.
    QString DOWNDT = QStringLiteral("1899-12-30");
    // Head-office loaders: fill the in-memory table and keep the local copy in step.
    bool LoadCmCode();
    bool LoadTypeA();
    bool LoadTypeB();
    bool LoadItems();
    bool LoadDcPtnM();
    bool LoadDcPtnD();
    bool LoadSetMst();
    bool LoadSetDtl();
    bool LoadOPOM();
    bool LoadOPOD();
    bool LoadEVTC();
    bool LoadCKST();
    // Offline twins: fill the in-memory table from the local copy.
    bool LOc_LoadCmCode();
    bool Loc_LoadTypeA();
    bool Loc_LoadTypeB();
    bool Loc_LoadItems();
    bool Loc_LoadDcPtnM();
    bool Loc_LoadDcPtnD();
    bool Loc_LoadSetMst();
    bool Loc_LoadSetDtl();
    bool Loc_LoadOPOM();
    bool Loc_LoadOPOD();
    bool Loc_LoadEVTC();
    bool Loc_LoadCKST();

    // Master data load at Sales, local copies, download date (localdb/)
    // Reads DOWNDT from the terminal's STARTDATE row (throws when that read
    // fails), then runs every loader and copy in their fixed order under the
    // progress window and records the download date. False (window hidden)
    // when a step's head-office loader and its local twin both fail or any
    // other step throws; the window stays shown after success.
    bool LoadSaleLists();
    // Copies of head-office tables into the local database. Each replaces or
    // merges its whole table in one local transaction: a failure leaves the
    // table as it was, is logged "TDM.<name> Error:" and gives false.
    bool Loc_Loadf0000();
    bool Loc_Loadf0100_L();
    bool Loc_Loadf0110();
    bool Loc_Loadf4400();
    bool Loc_Loadf0170();
    bool Loc_Loadf0180();
    bool Loc_Loadf0250();
    bool LOC_loadF0008();
    bool LOC_loadF0051();
    // Sets DOWNDT of the terminal's STARTDATE row to the day of a_StartDate
    // (midnight); nothing when the row is missing. Throws on a database failure.
    void INPUTDNDate(const QDateTime& a_StartDate);
    // Keeps the terminal's highest receipt barcode at the head office in F4114;
    // false (logged) on any failure, among them a row that exists already.
    bool loadBarcode();
    // Sale records (records/)
    int SaleCount();   // this terminal's sales on the business date, kept in gConfig.SaleToday
    void localToServerDataMove();   // sends the unsent sale batches of TBLSALELOG to the head office
    bool evt_barcode_create();   // the next event-coupon number into ECBAR of vtb_evt_coupon

    // ---- Sale tables beside the bill (engine/SaleTables.cpp) ----
    // Layouts of the bill's tables: engine/SaleTables.h. Beside them:
    QString ps_kyty;   // hand-over word from the table map to the sale screen
    QString psSQL;     // the finished-sale batch text
    // Work fields of the discount patterns.
    Currency pc_ptsum, pc_ttamt, pc_Dc_Salamt, pc_Dc_Sumamt;
    int pc_Dc_cnt = 0;
    int pub_cnt = 0;
    // Work fields of the finished-sale stores.
    int piSaleNo = 0, pisalenumb = 0, piSeq = 0, piPoi = 0, piLast = 0, seq_cnt = 0;
    QStringList pslSst, pslDtl;
    // Hand-over fields of the table map and its pop-up.
    qint16 pi_joinnb = 0, pi_settle_join = 0;
    QString ps_menuname;
    Currency TempVat;   // VAT work field of the card approvals
    // ---- end sale tables ----

    // ---- Line pricing and bill totals (engine/LinePricing.cpp, engine/BillTotals.cpp) ----
    // ---- end pricing ----

    // ---- Item registration (engine/ItemRegistration.cpp) ----
    // ---- end registration ----

    // ---- Payment rows (records/PaymentRows.cpp) ----
    // ---- end payment rows ----

    // ---- Storing a finished sale (records/SaleStore.cpp, records/SaleBatchText.cpp, records/RowStore*.cpp) ----
    // ---- end sale store ----

    // ---- A table's open order (records/OpenOrder*.cpp) ----
    // ---- end open order ----

    // ---- Line edits, memos, counters (engine/LineEdits.cpp, engine/KitchenMemos.cpp, records/ItemCounters.cpp) ----
    // ---- end line edits ----
};

extern TDM* DM;
