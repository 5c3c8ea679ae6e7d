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
    int SaleCount();   // this terminal's sales on the business date, kept in gConfig.VisitorsToday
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
    // The events of the bill's tables. Posting a line prices it (its table's
    // before-post); a posted or deleted line or payment row re-sums the bill
    // into vtb_MST, whose before-post derives the amount to pay, the change,
    // the points and the member's balances after the sale. The handlers catch
    // nothing: what fails inside them fails the post or delete that ran them.
    void SetSaleTableEvents();   // hangs the handlers below on their tables; run by OpenVTables
    void vtb_DTLBeforePost();
    void vtb_DSVBeforePost();
    void vtb_PRTBeforePost();
    void vtb_MMOBeforePost();
    // The sums keep the cursor of the line tables where it was.
    void vtb_DTLAfterPost();   // does nothing while pbComputMode is set
    void vtb_DTLAfterDelete();
    void vtb_DSVAfterPost();
    void vtb_DSVAfterDelete();
    void vtb_PRTAfterPost();
    void vtb_PRTAfterDelete();
    // Also the handlers of vtb_ticket; they always sum vtb_SST and leave it on its last row.
    void vtb_SSTAfterPost();
    void vtb_SSTAfterDelete();
    void vtb_MSTBeforePost();
    // The after-post sums of vtb_DTL, vtb_SST, vtb_PRT and vtb_DSV, in this
    // order; logs "TDM.RefreshVTBS Error:" + message and returns false on failure.
    bool RefreshVTBS();
    // What the sale screen holds for the sums; typed texts are read with StrCmInt.
    struct TScreenAmounts {
        Currency Stock1;     // receivable the customer pays in with this bill
        Currency StockIn1;   // receivable typed for the points of payment kind "009"
        Currency Pryamt;     // prepayment deposited with this bill
        int PreOption = 0;   // the prepayment dialog's choice; 1: the prepayment is refunded
    };
    TScreenAmounts ScreenAmounts;
    // ---- end pricing ----

    // ---- Item registration (engine/ItemRegistration.cpp) ----
    // Puts one item on the bill (vtb_DTL): unless AddForce, an open line equal
    // in the merge fields takes the quantity (aiQty set, else aiAddQty added);
    // otherwise a line is appended and posted (priced and summed by the line
    // events). With asStCook the cook option is asked first, with abCkprOn the
    // kitchen printer (engine/ItemRegistrationChoices.h). A new line's
    // ITEM_IDX is aiItemIdx or a new TCM::GetItemIdx, stepped past every value
    // another line of the bill (vtb_DTL, vtb_PRT, vtb_DSV) has and past 0.
    // Returns the ITEM_IDX of the line added or changed (1 when that is 0);
    // 0 when the cook option was cancelled (nothing changed) or on a failure,
    // logged "TDM.RegItemSales Error:".
    int RegItemSales(const QString& asItemCode, const QString& asItemName, const QString& asItemUnit,
                     const QString& asStCook, const QString& asCasher, Currency acPrice1,
                     Currency acPrice2, Currency acPrice3, Currency acDCamt, int aiPoint, double aiQty,
                     int aiAddQty, int aiDVQty, int aiSection, double afPTRatio, double afDCRatio,
                     bool abIncVAT, bool abDischVAT, bool abPackON, bool abServON, bool abCookON,
                     bool abSetON, bool abDCON, bool abSVON, bool abPTON, bool abDCPON, bool abJoinON,
                     bool AddForce, bool abCkprOn, int aiItemIdx, int aiParent, int aiJoinNo, int aiSeq);
    // True when the item takes part in a product event (vtb_OPOD/vtb_OPOM)
    // running now, strictly between its start and end; false when not, and
    // on a failure (logged "TDM.CheckOPOItm Error:").
    bool CheckOPOItm(const QString& asItmCode);
    // ---- end registration ----

    // ---- Payment rows (records/PaymentRows.cpp) ----
    // Books one payment row of vtb_SST by the rule of its kind aType: one row
    // per kind (edited, or removed with aPrice 0), keyed by kind, pattern and
    // barcode (aQty adds or sets the count), appended, or nothing. Every
    // argument fills the field of its name (records/PaymentRows.cpp has the
    // table). True unless a failure was caught (logged "TDM.UpsertSST Error:").
    bool UpsertSST(const QString& aType, const QString& aSSType, const QString& aChType,
                   const QString& aCard, const QString& aSSDate, const QString& aAvil,
                   const QString& aApprNo, const QString& aMdcNo, const QString& aMdcNm,
                   const QString& aRtcNo, const QString& aRtcNm, const QString& aVan,
                   const QString& aAdnb, const QString& aBar, Currency aPrice, Currency aVat,
                   double aDcRatio, int aQty, int aOKSv, int aOKUs, int aOKCR, int aPtnID, int aDvDt,
                   bool aComputOn, bool abCnCl);
    // Removes the payment row vtb_SST stands on and numbers the rows after it
    // down by one; the table then stands on the row that took its number.
    // False when the table is closed or empty, or on a failure (logged
    // "TDM.DelSST Error:"). aSEQ is not read: callers position the table.
    bool DelSST(int aSEQ);
    // Writes every row of vtb_SST into F4102 under the stored sale the bill
    // was restored from (vtb_MST.OG_*), for a bill marked FL_NO 103 or 104;
    // false for any other bill, and on a failure (logged "TDM.UpStoreSST
    // Error:"; rows written before it stay).
    bool UpStoreSST(const QString& aUid);
    // ---- end payment rows ----

    // ---- Storing a finished sale (records/SaleStore.cpp, records/SaleBatchText.cpp, records/RowStore*.cpp) ----
    // records/SaleStore.cpp. Each catches its own failure, logs
    // "TDM.<name> Error:" + the message and returns false.
    bool EndSale();   // SALE_EDT := now, and SALE_SDT too when it was never stamped
    // Stores the bill as a finished sale: one batch text (StoreSaleMstA), or
    // row by row (StoreSaleMstn) for a restored sale (OG_CMCD set) stored as a
    // sale and for a return whose text passes 8000 characters. False: not
    // stored (the staff were told); the caller keeps the bill.
    bool StoreSaleMst(const QString& asSaleType, const QString& asUid, bool abReturn);
    // Sends psSQL for the business date asStartDate, reads the sale number
    // into vtb_MST.SALE_NO and records the gift certificates of VTB_F4400.
    // True when a barcode was read back, or (after a failure) when the text
    // had reached the storing procedure.
    bool StoreSaleMstA(const QString& asStartDate);
    // records/SaleBatchText.cpp: the batch text, appended to psSQL (layout:
    // records/SaleBatchText.h). The builder computes the member points first
    // (when PSRT is set) and writes vtb_preMST last; true when every record
    // writer succeeded. aiNumb and aiSeq go into no record.
    bool StoreSaleMstND(const QString& asSaleType, const QString& asUid, const QString& asSaleDate, bool abReturn);
    bool StoreSaleSstND(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleDtlND(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleDcdND(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx, bool abReturn);
    bool StoreSaleMmoND(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx, bool abReturn);
    bool StoreSaleOrdND(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleDCMND(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    // The points the sale earns into pc_ptsum; throws on failure.
    bool lf_process_customer_point();
    // records/RowStore.cpp, records/RowStoreLines.cpp: the row-by-row store,
    // one procedure call per row (head office or local twin by UseHeadOffice
    // at each call). A restored sale that is not a return is written under its
    // stored key (vtb_MST.OG_*), anything else under this terminal's key and
    // the sale number of the stored header. An operation (StoreSaleMstn)
    // repeats a failed attempt while the staff do not confirm the failure,
    // resuming from piSaleNo, pslSst, pslDtl and the pending line (piSeq,
    // piPoi, piLast); at most kRowStoreAttempts attempts. Each writer catches
    // its own failure, logs "TDM.<name> Error:" + message and returns false;
    // rows written before a failure stay.
    static constexpr int kRowStoreAttempts = 10;
    bool StoreSaleMstn(const QString& asSaleType, const QString& asUid, bool abReturn);
    bool StoreSaleMstf(const QString& asSaleType, const QString& asUid, const QString& asSaleDate, bool abReturn);
    bool StoreSaleSst(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleOrd(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleDtl(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    bool StoreSaleDcd(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx, bool abReturn);
    bool StoreSaleMmo(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx, bool abReturn);
    bool StoreSaleDCM(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn);
    void tray_delete();   // nothing to do: kept for the main menu's call
    // ---- end sale store ----

    // ---- A table's open order (records/OpenOrder*.cpp) ----
    // The bill kept in the local open-order tables (TBLMST, TBLDTL, TBLSST,
    // TBLMMO, TBLDCM, TBLORD, the backups of the first four, TBLSALELIST)
    // under a floor and table: 1..LayerCount the table map, 0 the counter
    // (table = PosID read as a number), 101 the waiting orders, 102 (TBLDTL
    // only) each terminal's part-payment lines. Each operation catches its own
    // failure, logs "TDM.<name> Error:" + message (the deletes "local
    // table:<table> delete Error:") and answers false. A save or delete is
    // all or nothing: after a failure the stored order and the bill in memory
    // are as they were. Terminals sharing the database see a table's order
    // before or after another's save or delete, never half of it (SQL layer:
    // records/OpenOrderSql.h). A closed in-memory table is no failure: its
    // writer or reader does nothing and answers false.
    // records/OpenOrderSave.cpp
    // Closes an order round (LAST_OCNT + 1, COMPUT_ON off, unsent lines get
    // the round and one order time), saves the bill and empties it.
    bool CloseSales();
    bool SaveSales();   // saves the bill under its own floor and table; keeps it
    // Write one in-memory table under the bill's own floor and table, or
    // under the one given. The header writer refreshes the backup lines'
    // kitchen marks from TBLDTL; the others replace the table's rows (lines
    // and memos with their backups); SaveSaleOrd answers false when vtb_ORD
    // has no row and writes only for SALETYPE "006".
    bool SaveSaleMst();
    bool SaveSaleDtl();
    bool SaveSaleSst();
    bool SaveSaleMmo();
    bool SaveSaleDcm();
    bool SaveSaleOrd();
    bool SaveSaleMst(int aFlNo, int aTblNo);
    bool SaveSaleDtl(int aFlNo, int aTblNo);
    bool SaveSaleSst(int aFlNo, int aTblNo);
    bool SaveSaleMmo(int aFlNo, int aTblNo);
    bool SaveSaleDcm(int aFlNo, int aTblNo);
    bool SaveSaleOrd(int aFlNo, int aTblNo);
    // The day's bill list (company "1003" only; else false): the row of the
    // header last written, numbered within the day of its SALE_SDT (kept in
    // TBLSALELIST.SALE_DATE, so that a bill carried past midnight still finds
    // it), created or given the bill's amount. Its failure never undoes the
    // order saved with it.
    bool SaveSaleList();
    // The floor and table of the header last written (the table bill printed
    // after CloseSales); 0 before any.
    int SavedFlNo = 0, SavedTblNo = 0;
    // Parks the bill as a waiting order / adds it to a parked one (lines
    // numbered after aMaxNo, payments, memos and discounts numbered on after
    // the parked ones, totals added to the parked header), then empties it;
    // false and nothing written for a bill of a table-map floor or when any
    // write fails (the bill stays).
    bool SaveWaitTbl(qint8 aFlNo, qint8 aTblNo);
    bool SaveWaitTbl_Unit(qint8 aFlNo, qint8 aTblNo, qint8 aMaxNo);
    bool SaveSaleMst_Unit(int aFlNo, int aTblNo, int aMaxNo);
    bool SaveSaleDtl_Unit(int aFlNo, int aTblNo, int aMaxNo);
    bool SaveSalePrt();   // this terminal's part-payment lines (vtb_PRT) under floor 102
    // records/OpenOrderDelete.cpp: a table's rows of each kind; its
    // TBLSALELIST rows stay. A table without rows is no failure.
    bool DelSales(qint8 aFlNo, qint8 aTbNo);   // all five kinds below and the delivery row (TBLORD)
    bool DelTableMst(qint8 aFlNo, qint8 aTbNo);
    bool DelTableDtl(qint8 aFlNo, qint8 aTbNo);
    bool DelTableSst(qint8 aFlNo, qint8 aTbNo);
    bool DelTableMmo(qint8 aFlNo, qint8 aTbNo);
    bool DelTableMmo_Backup(qint8 aFlNo, qint8 aTbNo);
    bool DelTableDcm(qint8 aFlNo, qint8 aTbNo);
    // records/OpenOrderLoad.cpp: the readers append to what the bill holds
    // (joint settlement loads each joined table in turn); the header load
    // overwrites the header row, or clears the bill and starts a fresh header
    // for a table without an order. aOPtion (the counter) gives the rows
    // floor 0 and the terminal's number. LoadSales reads the six tables of
    // one moment and stops at the first reader that answers false.
    bool LoadSales(qint8 aFlNo, qint8 aTbNo, qint8 aTbType);
    bool LoadSaleMst(qint8 aFlNo, qint8 aTbNo, qint8 aTbType, bool aOPtion);
    bool LoadSaleDtl(qint8 aFlNo, qint8 aTbNo, bool aOPtion);
    bool LoadSaleSst(qint8 aFlNo, qint8 aTbNo, bool aOPtion);
    bool LoadSaleMmo(qint8 aFlNo, qint8 aTbNo, bool aOPtion);
    bool LoadSaleDcm(qint8 aFlNo, qint8 aTbNo, bool aOPtion);
    bool LoadSaleOrd(qint8 aFlNo, qint8 aTbNo, bool aOption);
    // Merges a waiting order into the bill (the earlier valid start time),
    // saves the bill as the counter's order and deletes the waiting order.
    bool LoadWaitTable(qint8 aFlNo, qint8 aTbNo);
    // ---- end open order ----

    // ---- Line edits, memos, counters (engine/LineEdits.cpp, engine/KitchenMemos.cpp, records/ItemCounters.cpp) ----
    // Line edits (engine/LineEdits*.cpp) work on the current line of vtb_DTL;
    // each catches its own failure, logs "TDM.<name> Error:" + the message
    // (ItemModifyA as ItemModify, ItemDeleteA as ItemDelete, ItemPointCvt_Del
    // as ItemPointCvt) and answers false. Rules of a line: engine/LineEdits.h.
    // A quantity command carried over a set parent and its children; on a
    // child in PosMode "2" and "3" over its parent and all the parent's
    // children, elsewhere on the child alone. A refused parent leaves its set.
    bool ItemModify(int aQty);
    // One line: -2 one step more, -1 one step less (the line goes when it has
    // no more than one step), any other value aQty steps. False for a
    // cancelled line, and for a line paid with points that the member's
    // points do not cover (the staff are told).
    bool ItemModifyA(int aQty);
    // Removes the current line (a set parent with its children), or cancels
    // it when it was sent to the kitchen and aOpt is clear.
    bool ItemDelete(bool aOpt = false);
    bool ItemDeleteA(bool aOpt);
    // Clears the bill and leaves vtb_MST with one cleared header row.
    // abPrtSst keeps the memos, the order header and the applied patterns (a
    // part payment is under way); abCmpl removes only the lines not yet sent.
    bool ItemClear(bool abPrtSst, bool abCmpl);
    bool SectItmClr();   // removes every line of gConfig.CurrSection, sent or not
    bool ItemPointCvt();       // the line is paid with points (ITEM_PRICE3)
    bool ItemPointCvt_Del();   // the line is paid with money again (ITEM_PRICE1)
    int kitchenCnt(int aKitCnt = 0);   // the next kitchen order number; 0 on failure
    // 0 anything on the bill, 1 the header holds a member, an amount, items
    // or guests, 2 lines, 3 payment rows; any other kind: false.
    bool IsSaleItemData(int aType);
    // The sale screen's share in a bill clear, installed by the screen. None
    // installed: no part-payment mode and nothing to reset.
    // Its part-payment mode: "Part_A" keeps the unchecked part-payment lines.
    std::function<QString()> SalePartMode;
    // Resets its own fields (ticket panel, receivable and prepayment
    // entries); linesGrid: its line grid shows vtb_DTL again.
    std::function<void(bool linesGrid)> OnItemClear;

    // Kitchen memos (engine/KitchenMemos.cpp): "TDM.<name> Error:" on failure.
    // A memo button's code or a typed text for the current line (abOption) or
    // the whole table; a memo already there is not added again. False when
    // the memo list (vtb_CMCD) is not loaded.
    bool RegCookMemo(const QString& asCode, const QString& asStr, bool abOption);
    bool DelCookMemo();   // the current memo; the later ones move up a number
    // Display texts of the open-order line datasets (adt_TBLDTL and its
    // twins) for the row being shown: the order time with the time elapsed,
    // the staff member's name, the cook option's name, the section number.
    QString adt_TBLDTLTEMPGetText(TVirtualTable& lines);
    // The staff lists are the parallel lists of staff numbers and names.
    QString adt_TBLDTLTEMP2GetText(TVirtualTable& lines, const QStringList& staffNumbers,
                                   const QStringList& staffNames);
    QString adt_TBLDTLTEMP3GetText(TVirtualTable& lines);
    QString adt_TBLDTLTEMP4GetText(TVirtualTable& lines);

    // Item counters in the local table TBLSTC (records/ItemCounters.cpp):
    // aType false the remaining counts, true the sold counts; "TDM.<name>
    // Error:" and false on failure, rows changed before it stay changed.
    bool DtlToSTC(bool aType);                // sets the counters from the bill's lines
    bool UpdateSTC(bool aType, bool pPlus);   // moves them by a sale (pPlus) or a return
    bool CancelSTC(bool aType);               // removes them: the bill's items, or all
    // ---- end line edits ----

    // ---- Part payment and table moves (engine/PartPayment*.cpp, records/TableMove*.cpp) ----
    // ---- end moves ----

    // ---- Discount work copy, patterns, coupons, manual discounts (engine/Discount*.cpp) ----
    // ---- end discounts ----

    // ---- Members on the bill, member look-ups, event coupons (engine/BillMembers*.cpp, records/Member*.cpp, records/EventCoupon*.cpp) ----
    // ---- end members ----

    // ---- Receipts and the cash drawer (receipts/*.cpp) ----
    // The customer receipt of the bill in memory for sale type aType
    // (abSimple the simple form, abDirect a signature line on paper).
    bool PrintReceipt(const QString& aType, bool abSimple, bool abDirect);
    bool PrintReceipt_pryin(const QString& aType, bool abSimple, bool abDirect);   // a prepayment deposit
    bool OpenCashBox();   // kicks the drawer through the receipt printer and records the opening
    // ---- end receipts ----

    // ---- Card approval (records/Approval*.cpp) ----
    // ---- end card approval ----

    // ---- Past sales read back (records/PastSale*.cpp) ----
    // ---- end past sales ----
};

extern TDM* DM;
