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
//   staff/Login.cpp               staff logins and rights
//   config/ConfigRow.cpp          the configuration row and its local twin
//   localdb/ItemLoader.cpp, MasterLoaders.cpp, OfflineLoaders.cpp   master tables
//   localdb/SaleLists.cpp, LocalCopies.cpp, DownloadDate.cpp        the load at Sales
//   records/SaleRecordServices.cpp  sale count, sale batches
//   records/EventCoupon.cpp         event-coupon numbers and the coupons they issue
#include "engine/CancelledApproval.h"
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

    // Staff logins and rights (staff/Login.cpp)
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
    // Sends the unsent sale batches of TBLSALELOG to the head office; false
    // when the run stopped on a failure with rows left to send.
    bool localToServerDataMove();
    // The main menu's clock: sends them when the terminal has come (back) online
    // since the last call, the first call of an online start included, and,
    // while it stays online, again after a run that stopped on a failure:
    // 30 seconds later, then twice as long after each further failure, at
    // most every 10 minutes.
    void SendLocalSalesWhenOnline();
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
    // rows written before a failure stay. A sale written to the local
    // database is queued for the head office after its last row, as the batch
    // text psSQL (made first when empty; RowStoreUpload.h).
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
    // Cancelled payments leave the bill and its table together: the payment
    // rows go, and the stored header keeps none of their amounts. A failed
    // store leaves the bill as it was.
    bool CancelSaleSst();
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
    // Part payment (engine/PartPayment*.cpp): lines move between vtb_DTL (paid
    // now) and vtb_PRT (set aside); the moved row is the source table's
    // current row. Only the sign of aItemIdx counts: below 0 every row, 0 the
    // current line whole, above 0 one line step of it (a line whose quantity
    // rounds to no more than a step moves whole). A set parent, or a child
    // chosen in its place, moves with every child of the parent. A split line
    // keeps its ITEM_IDX in both tables; a move onto a row of the same
    // ITEM_IDX adds the quantity and the fixed amounts (DCAMT, DC_AMT, PTNDC)
    // to it, and a split divides those amounts in proportion to the
    // quantities (the remainder stays on the row left behind). The all-rows
    // move brings a ticked line (vtb_PRT.RES_KC_Chk "√", whose copy vtb_DTL
    // holds) back once. The source's ITEM_SEQ closes its gaps; both tables
    // are re-summed after every row move. A failure is logged ("TDM.DtlToPart
    // Error:", "TDM.PartToDtl Error:", "TDM.PartToDtlA Error:") and answers
    // false; rows moved before it stay moved.
    bool DtlToPart(int aItemIdx);
    bool PartToDtl(int aItemIdx);
    bool DtlToPartA(int aItemIdx);   // the current row alone, or every row
    bool PartToDtlA(int aItemIdx);
    // Tick mode: adds a copy of the current vtb_PRT line to vtb_DTL, or
    // removes the copy there (vtb_DTL's numbers close up); vtb_PRT unchanged.
    void PartToDtlNew();

    // Table moves (records/TableMove*.cpp). The three steps copy a source
    // table's stored rows into the bill that holds the target's order; none
    // deletes a stored row. A closed table: false, not logged; a failure:
    // "TDM.<name> Error:" + message and false (inside a running unit of work
    // the failure undoes the unit).
    bool MoveTableDtl(qint8 aFlNo, qint8 aTbNo, int aItmIndex);   // aItmIndex -999: every line
    // Appends the source's header under the target's numbers as the bill's
    // current header (PTEXT 0); the source without a header appends nothing.
    bool MoveTablemst(qint8 abaseFlNo, qint8 abaseTbNo, qint8 aflno, qint8 atblno);
    // Every stored discount row of the source into vtb_DCM (numbered on);
    // false when TBLDCM holds no row at all.
    bool MoveTabledcm(qint8 aFlNo, qint8 aTbNo);
    // The table's stored header says it is open on a terminal (COMPUT_ON).
    bool TableInUse(qint8 aFlNo, qint8 aTbNo);
    enum class TTableMove { Moved, TargetInUse, NothingToMove, Failed };
    // The table map's move of the chosen lines (ITEM_IDX) of the source to the
    // target, with the lines' children and kitchen memos, the discounts that
    // only the moved lines take, and the source's header values; the source
    // keeps the rest, or, moved whole, hands over its payment rows, memos and
    // discounts and is deleted. Both tables are saved (order round closed) in
    // one unit of work: all of it or nothing, the bill as it was after a
    // failure ("TDM.MoveTable Error:"). Then the seat-move slip is asked for.
    // The bill is left cleared after a move.
    TTableMove MoveTable(qint8 aBaseFlNo, qint8 aBaseTbNo, qint8 aBaseTbType, qint8 aFlNo, qint8 aTbNo,
                         qint8 aTbType, const QList<int>& aItemIdxList);
    // ---- end moves ----

    // ---- Discount work copy, patterns, coupons, manual discounts (engine/Discount*.cpp) ----
    // The discount work copy vtb_DSV (engine/DiscountWorkCopy.cpp): lines set
    // aside from vtb_DTL while staff give them a discount, free service or a
    // product coupon. aItemIdx chooses by its sign: below 0 every row (the
    // source is emptied), 0 the current row whole, above 0 one step of it (its
    // JOINITEM_CODE, or 1). A child line moves with its parent and the
    // parent's other children; a set parent with its children. Quantities
    // stay exact: a line whose quantity is not whole (weighed) stays in
    // vtb_DTL, as does a line of no quantity. A row coming back joins a line
    // equal in the registration merge fields (DC_ON := aDC, SV_ON := aServ)
    // and, while that line is discounted, in DC_RATIO, DC_PRICE and DCAMT;
    // else it is appended. Both sums run at the end. Each catches its own
    // failure, logs "TDM.<name> Error:" + message and answers false (a failed
    // row move inside DtlToDsv/DsvToDtl is logged there and not reported).
    bool DtlToDsv(int aItemIdx);
    bool DsvToDtl(int aItemIdx, bool aDC, bool aServ);
    bool DtlToDsvA(int aItemIdx);
    bool DsvToDtlA(int aItemIdx, bool aDC, bool aServ);

    // Discount patterns (engine/DiscountPatterns*.cpp). vtb_DCM lists the
    // patterns applied to the bill; ApplyPtnDC rebuilds everything derived
    // from it: PTNDC of the lines, vtb_DCD, the payment rows "006", "007",
    // "010", DC_TOTAL, gi_change and gi_chai. While vtb_DSV holds rows the
    // current vtb_DCM row applies to the work copy instead (product coupons).
    // Adds aDcCnt units of pattern aDcSeq for the coupon (aHaty, aBuut,
    // aDate, aSeq), or removes units (aDcCnt 0 or less). 0 done; 1 the staff
    // did not answer the item-discount question; -1 above DPMESU; -2 the
    // pattern may not stand beside others; -3 a pattern that may not stand
    // beside others is applied; -4 the staff kept the item discounts; -5 a
    // new pattern with a count below 1; -6 too little undiscounted amount;
    // -7 too little bill amount; -10 no such pattern. Does not re-apply.
    qint8 RegDcSales(int aDcSeq, int aDcCnt, int aSeq, const QString& aBuut, const QString& aDate,
                     const QString& aHaty);
    bool DelDcSales();   // the current vtb_DCM row; SEQ closes the gap
    // False (nothing done) while pbComputMode is set, and on a failure.
    bool ApplyPtnDC();
    // First step of ApplyPtnDC on the whole bill: takes off (DelDcSales) every
    // pattern whose minimum bill (DPAMT) or minimum undiscounted amount
    // (DPNDMT), times DPCNT, the lines no longer reach, and shows the first
    // refusal once. Throws when a row cannot be taken off.
    void DropPatternsBelowMinimum();
    // The kind "1" steps on the current vtb_DCM row (and the current line);
    // lf_process_discount and the rate rule throw on failure, the amount
    // rule logs its own and answers false.
    bool lf_process_discount();
    bool lf_process_discount_amount();
    bool lf_process_discount_rate();
    // The current vtb_DCM row on the work copy; its shares are worked out
    // afresh on every call (the earlier ones are taken off first).
    bool lf_Process_CouponOfProduct();
    // With aOption and a member on the bill opens the member's coupons (aMode
    // 0 every coupon of the member, 3 those not yet used): cds_Coupon from the
    // head office, asp_Coupon from the local twin; else closes both. False on
    // a failure (logged "TDM.GetCustCpn Error:"), the list left closed.
    bool GetCustCpn(quint8 aMode, bool aOption);
    std::shared_ptr<TRowSet> cds_Coupon, asp_Coupon;   // null while closed

    // Manual discount and service (engine/DiscountManual.cpp) on vtb_DTL
    // (abSide) or the work copy vtb_DSV: a discount per unit, an amount for
    // the whole selection spread over the lines by their value, a rate; all
    // 0 clears. Cancelled lines and lines without DCP_ON are left alone.
    // False when the table is empty, when an amount meets no eligible line,
    // and on a failure (logged "TDM.<name> Error:").
    bool DiscountItems(Currency acUnit, Currency acAmount, double afRatio, bool abSide);
    bool ServiceItems(bool abService, bool abSide);   // every line of the table
    // ---- end discounts ----

    // ---- Members on the bill, member look-ups, event coupons (engine/BillMembers*.cpp, records/Member*.cpp, records/EventCoupon*.cpp) ----
    // Each asks the head office when UseHeadOffice(), else the local twin of
    // the same procedure; staff's search texts travel only as parameters.
    // Member names and numbers reach the log masked, never in the clear.
    // engine/BillMembers.cpp. The last member search: the rows of
    // GP_SELECT_F0100_FindCustomer (cds_FindCust) or of its local twin
    // (asp_findcust), only those of this store (STOREORD "0") unless
    // gConfig.SharePoint; null while closed. Each search closes both.
    std::shared_ptr<TRowSet> cds_FindCust, asp_findcust;
    // Searches the members by asWord of kind aiOption: 0 card or barcode,
    // 1 telephone, 2 name, 3 member number. True when the search ran (also
    // without rows); on failure the staff are told, the local connection is
    // opened again and the result is false.
    bool FindCustomer(const QString& asWord, int aiOption);
    // Attaches the member asPrmKey of the last search (of the path in use)
    // to the bill header with its visit figures, and re-sums the header;
    // false, the bill unchanged, when the member is not in that search.
    bool SelectCustomer(const QString& asPrmKey);
    // Empties the member block of the bill header (the grade name, coupon
    // count and visit figures stay) and re-sums it; false without a header row.
    bool ClearCustomer();
    // records/MemberLookups.cpp. Each logs "TDM.<name> Error:" on failure.
    // Inserts (asAdnb empty) or updates a member; its number, or "" on failure.
    QString StoreCustInfo(const QString& asAdnb, const QString& asName, const QString& asZip,
                          const QString& asAddr, const QString& asTel, const QString& asMobile,
                          const QString& asCard, const QString& asSex, const QString& asBirth,
                          const QString& asLunar, const QString& asClass, const QString& asBar,
                          const QString& aswed, const QString& aswedLunar, const QString& asmsgtype,
                          const QString& asnetid);
    bool FindCustBar(const QString& asBar);   // a member-card barcode of the company; false on failure
    // True when another member holds the barcode abarcd, or else the card
    // number acardno (acustno is the member being saved); true on failure,
    // so that a failed check refuses a new member.
    bool FindCustBar_chk(const QString& abarcd, const QString& acardno, const QString& acustno);
    // The member's point history into cds_PTHist (head office) or
    // asp_PTHist (local twin); the other one is closed.
    bool OpenPTHistory(const QString& aPrmKey);
    std::shared_ptr<TRowSet> cds_PTHist, asp_PTHist;
    // records/EventCoupon.cpp, with evt_barcode_create above: that one empties
    // ECBAR first, so a failed draw leaves no number to print. Records the
    // coupon of the current vtb_evt_coupon row for the bill's member (head
    // office, or the local twin when working locally, offline or when the
    // head office refuses: the local rows go up later) and sets ECAMT to
    // a_saleamt. Throws, recording nothing, when ECBAR is not a number drawn
    // by evt_barcode_create and not yet recorded, or the rule's dates are
    // not valid, or no database takes the row.
    void lf_process_giftcard(int a_saleamt);
    QString psEvtFreshBar;   // the coupon number drawn and not yet recorded
    // ---- end members ----

    // ---- Receipts and the cash drawer (receipts/*.cpp) ----
    // The customer receipt of the bill in memory for sale type aType
    // (abSimple without items, members and order; abDirect the hand-signed
    // passes), queued on gReceiptThread. The bill is only read. False after
    // a failure (logged "TDM.PrintReceipt Error:"); passes queued stay queued.
    bool PrintReceipt(const QString& aType, bool abSimple, bool abDirect);
    // The prepayment-deposit receipt; the deposit is ScreenAmounts.Pryamt.
    bool PrintReceipt_pryin(const QString& aType, bool abSimple, bool abDirect);
    // Kicks the drawer through the receipt printer and records the opening in
    // F4700 under asSource (the window that asked). No printer reachable: the
    // staff are told, nothing is queued or logged, false. False (logged
    // "TDM.OpenCashBox Error:") also when the pulse could not be queued or the
    // log call failed; an opening is recorded only for a queued pulse.
    bool OpenCashBox(const QString& asSource = QStringLiteral("F601_Sale"));
    // ---- end receipts ----

    // ---- Card approval (records/Approval*.cpp) ----
    // Requests to the card-payment network (VAN) and the corrections of
    // payment rows around them (records/ApprovalRequest.cpp). A request goes
    // to the approval routine of the configured network (TDMSST, payment/);
    // a network without a routine gets no request and the answer is false.
    // aType: 0 card approval, 1 its cancellation, 2 cash receipt (asTp "1":
    // for a bank transfer), 3 its cancellation, 4 point inquiry, 5/6 point
    // save and cancel, 7/8 point use and cancel, 9 cheque inquiry, 11..14
    // membership discounts. An approval books its payment row itself ("003"
    // card, "002" cash receipt, "004" with asTp "1"); asMsg answers the
    // network's message. bDirSign false: the card's issuer limit
    // (lf_IsNoneSignCard) decides whether a signature is taken. Never throws.
    bool RequestApproval(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                         const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                         const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                         QString& asMsg);
    // True when the store's no-signature limit of the issuer of the card's
    // first six digits (F0080, F0081) is not below the amount in won.
    // Throws on a failed query.
    bool lf_IsNoneSignCard(const QString& ascard, Currency acamount);
    // Cancels every standing approval among the bill's payment rows (card
    // "003", cash receipt "002", transfer "004", point card "012"/"013",
    // membership "019"/"022"); true when none stands or all were cancelled,
    // else false with the reason in aMsg. abOption: the current bill (the
    // sale being returned otherwise: the same rows, already in vtb_SST).
    // aCancelled, when given, receives each cancelled row's stored sequence
    // (OG_SEQ) with the cancellation's own approval number and date.
    bool ReturnRequest(QString& aMsg, bool abOption, TCancelledApprovals* aCancelled = nullptr);
    // Cancels the bill's point-card approvals ("012", "013"); true when none
    // stands. A refused cancellation shows "결제 승인 취소에 문제가 발생했습니다."
    // and answers false.
    bool CancelOkSst(QString& asMsg);
    // Cash receipts for the unapproved cash and transfer rows of a restored
    // sale (rows with OG_SEQ 0 were added to the bill and are left alone);
    // aType is the purpose code ("00" personal, "01" business). Stops at the
    // first refusal (false); rows approved before stay. "TDM.ConverCashBill
    // Error:" on a failure.
    bool ConverCashBill(const QString& aCardNo, const QString& aType, QString& aMsg);
    // Removes every payment row without a standing approval (no approval
    // number, a cancellation, or a negative amount; kinds "006", "007",
    // "998", "999" stay) and saves the rest with the table's open order.
    // False when vtb_SST is closed or empty, or on a failure ("TDM.DelSstNotApp
    // Error:").
    bool DelSstNotApp();
    // ---- end card approval ----

    // ---- Past sales read back (records/PastSale*.cpp) ----
    // The stored sales of a business date read back for the past receipts
    // screen: each role twice, the head-office rows (cds_) and the local ones
    // (asp_); layouts and procedures in records/PastSaleSets.cpp. The set in
    // use is the one UseHeadOffice picks at the moment of each call.
    enum class TPastSaleRole { Mst, Dtl, Sst, Ord, Mmo, Dcm };
    struct TPastSaleSearch {
        QString date;     // business date, yyyyMMdd
        QString word;     // the search word as typed
        int option = 0;   // 0 none, 1 barcode, 2 name, 3 phone, 4 card, 5 amount, 7 item name
        QString hour;     // "00".."23", or empty
    };
    struct TPastSaleKey {
        QString store, pos, date;
        int number = 0;
    };
    TVirtualTable cds_LoadSaleMst{"cds_LoadSaleMst"}, asp_LoadSaleMst{"asp_LoadSaleMst"};
    TVirtualTable cds_LoadSaleDtl{"cds_LoadSaleDtl"}, asp_LoadSaleDtl{"asp_LoadSaleDtl"};
    TVirtualTable cds_LoadSaleSst{"cds_LoadSaleSst"}, asp_LoadSaleSst{"asp_LoadSaleSst"};
    TVirtualTable cds_LoadSaleOrd{"cds_LoadSaleOrd"}, asp_LoadSaleOrd{"asp_LoadSaleOrd"};
    TVirtualTable cds_LoadSaleMMO{"cds_LoadSaleMMO"}, asp_LoadSaleMMO{"asp_LoadSaleMMO"};
    TVirtualTable cds_LoadSaleDcm{"cds_LoadSaleDcm"}, asp_LoadSaleDcm{"asp_LoadSaleDcm"};
    TVirtualTable* ds_LoadSaleMst = nullptr;   // the sale list opened last (the grid's source)
    TVirtualTable& PastSaleSet(TPastSaleRole aRole);   // the set in use now
    // The sale key of the current row of the sale list in use; empty texts
    // and number 0 when the list is closed or empty.
    TPastSaleKey PastSaleKey();
    // Replace the rows of the set in use from its procedure (company =
    // gConfig.CompanyCode, terminal = gConfig.PosID for the list), leaving it
    // open on its first row with its filter as it was; the list also becomes
    // ds_LoadSaleMst. They throw on failure (the set is then closed): the
    // screen that asked logs it with its own text.
    void OpenPastSaleList(const TPastSaleSearch& aSearch);
    void OpenPastSaleRows(TPastSaleRole aRole, const TPastSaleKey& aKey);
    // The payment-kind filter of the sale list in use: 0 all (filter off),
    // 1 cash, 2 card, 3 cash receipt, 4 more than one kind, 5 points,
    // 6 coupons, 7 prepayment, 8 receivables.
    void FilterPastSaleList(int aKind);
    // ---- end past sales ----
};

extern TDM* DM;
