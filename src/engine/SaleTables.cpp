/*
 * Fixes the field names, types, text sizes and sort orders of the tables that hold the bill in
 * memory. TDM's constructor runs it once, and OpenVTables later opens the tables it laid out. The
 * tables describe one bill together: a header, its lines and their set-aside copies, payments,
 * memos, applied patterns and an order header. Rows refer to each other by plain values such as
 * ITEM_IDX, PARENTID and SEQ, and no relation is declared here, so the code that moves or
 * renumbers rows has to keep those values matching.
 */
#include "engine/SaleTables.h"

#include "engine/uKV_DataModule.h"
#include "platform/FieldLayout.h"

using T = TFieldType;

// Only layouts are set here; no row is added and no table is opened. The before-post and
// after-post handlers are hung on separately by SetSaleTableEvents, which OpenVTables runs ahead
// of the opening. Fields are reached by name at run time, as in IntOf(dcm, "DPCNT"), so the
// compiler does not notice when a name in these lists is changed and its users are not.
void DefineSaleTables(TDM& dm)
{
    // The header row of the bill. Money sums are Currency while point figures such as POINT,
    // PTAMT, PTSUM and PTUSE are Integer, so a fraction of a point cannot be kept in them. The
    // five OG_ fields carry the key of the stored sale a bill was restored from; a filled OG_CMCD
    // makes StoreSaleMst write a sale row by row instead of as one batch text, so they must stay
    // empty on a fresh bill.
    DefineFields(dm.vtb_MST, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"SALE_SDT", T::DateTime}, {"TBL_TYPE", T::Smallint}, {"SALE_EDT", T::DateTime},
        {"MBR_PK", T::String, 8}, {"MBR_NM", T::String, 40}, {"MBR_CD", T::String, 40},
        {"CCLASS", T::String, 3}, {"STORECODE", T::String, 4}, {"FAV_STORE", T::String, 4},
        {"BIRTHDAY", T::DateTime}, {"MARRY_DT", T::DateTime}, {"STOCK", T::Currency},
        {"PREPAY", T::Currency}, {"POINT", T::Integer}, {"PHONE", T::String, 20},
        {"TEL", T::String, 20}, {"ADDRESS", T::String, 150}, {"SD_AMOUNT", T::Currency},
        {"SD_CNT", T::Smallint}, {"SD_LAST", T::DateTime}, {"CPN_CNT", T::Smallint},
        {"CUST_TYPE", T::String, 3}, {"CUST_YEARS", T::String, 3}, {"SALE_NO", T::String, 20},
        {"ROOT_NO", T::String, 20}, {"CUST_CNT", T::Smallint}, {"CUST_CNT2", T::Smallint},
        {"CUST_CNT3", T::Smallint}, {"REFILL_CNT", T::Smallint}, {"BILL_AMT", T::Currency},
        {"SLAMT", T::Currency}, {"TTAMT", T::Currency}, {"VTAMT", T::Currency},
        {"DCAMT", T::Currency}, {"SVAMT", T::Currency}, {"PTAMT", T::Integer},
        {"STAMT", T::Currency}, {"DCSUM", T::Currency}, {"PTSUM", T::Integer},
        {"DCMaX", T::Currency}, {"JOIN_ON", T::Boolean}, {"JOIN_NB", T::Smallint},
        {"COMPUT_ON", T::Boolean}, {"RECVAMT", T::Currency}, {"CHANGE", T::Currency},
        {"PRTAMT", T::Currency}, {"PRTVAT", T::Currency}, {"PRTTMT", T::Currency},
        {"SETD_AMT", T::Currency}, {"REMD_AMT", T::Currency}, {"CUTD_AMT", T::Currency},
        {"PTNSUM", T::Currency}, {"NDCAMT", T::Currency}, {"ITMCNT", T::Integer},
        {"NVAMT", T::Currency}, {"PPAMT", T::Currency}, {"PPSUM", T::Currency},
        {"STSUM", T::Currency}, {"CUTAMT", T::Currency}, {"PPEXT", T::Currency},
        {"STEXT", T::Currency}, {"PTEXT", T::Currency}, {"RTAMT", T::Currency},
        {"CHAMT", T::Currency}, {"OG_CMCD", T::String, 4}, {"OG_BUUT", T::String, 4},
        {"OG_POID", T::String, 2}, {"OG_DATE", T::String, 8}, {"OG_NUMB", T::Integer},
        {"RT_ON", T::Boolean}, {"SALETYPE", T::String, 3}, {"PTITM", T::Integer},
        {"PTUSE", T::Integer}, {"LAST_OCNT", T::Smallint}, {"PTTMP", T::Integer},
        {"LAST_JSEQ", T::Integer}, {"DtlToPartA", T::Float}, {"MBR_DCR", T::Float},
        {"PTONSUM", T::Integer}, {"RCVAMT2", T::Currency}, {"ORAMT", T::Currency},
        {"autocutamt", T::Currency}, {"vibrationbell", T::String, 20}, {"COUPON", T::Currency},
        {"PSRT", T::Float}, {"GRAD_NAME", T::String, 20}, {"RESV_NO", T::String, 20},
        {"STORED_NO", T::String, 20}});

    // The lines of the bill. ITEM_IDX identifies a line, and PARENTID has the same Integer type so
    // that a child can name its parent's index. ITEM_QTY is a Float, which lets a weighed line
    // hold 1.5. The copies below repeat most of this list by hand: a new field whose value has to
    // survive being set aside must be added there too. MEGU, imldan, takeoutflag, takeoutprice and
    // testqty, for example, exist in this table alone.
    DefineFields(dm.vtb_DTL, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"ITEM_IDX", T::Integer}, {"ITEM_SEQ", T::Smallint}, {"ITEM_CODE", T::String, 6},
        {"ITEM_TYPE", T::String, 3}, {"ITEM_NAME", T::String, 40}, {"PARENTID", T::Integer},
        {"ITEM_PRICE", T::Currency}, {"ITEM_PRICE1", T::Currency},
        {"ITEM_PRICE2", T::Currency}, {"ITEM_PRICE3", T::Currency}, {"DV_QTY", T::Integer},
        {"DCAMT", T::Currency}, {"SV_ON", T::Boolean}, {"SVAMT", T::Currency},
        {"DC_ON", T::Boolean}, {"DC_RATIO", T::Float}, {"DC_PRICE", T::Currency},
        {"DC_AMT", T::Currency}, {"PT_ON", T::Boolean}, {"PT_PRICE", T::Integer},
        {"PT_RATIO", T::Float}, {"PT_AMT", T::Integer}, {"VAT_ON", T::Boolean},
        {"INCVAT_ON", T::Boolean}, {"COOK_ON", T::Boolean}, {"SET_ON", T::Boolean},
        {"PACK_ON", T::Boolean}, {"VOUCHER_ON", T::Boolean}, {"VOUCHER_ST", T::String, 20},
        {"VOUCHER_ED", T::String, 20}, {"VOUCHER_QTY", T::Integer}, {"SENT_SEQ", T::Smallint},
        {"SLAMT", T::Currency}, {"VTAMT", T::Currency}, {"TTAMT", T::Currency},
        {"ITEM_NICK", T::String, 40}, {"SECTION", T::Smallint}, {"CASHER", T::String, 8},
        {"COOKTYPE", T::String, 3}, {"SALE_FLAG", T::String, 1}, {"ORD_DT", T::DateTime},
        {"JOINITEM_ON", T::Boolean}, {"JOINITEM_CODE", T::Integer}, {"SERV_ON", T::Boolean},
        {"DISP_NAME", T::String, 45}, {"COOKMSG_SEQ", T::Smallint}, {"CMT1", T::String, 4},
        {"CMT2", T::String, 4}, {"DCP_ON", T::Boolean}, {"PTNDC", T::Currency},
        {"CANCEL_ON", T::Boolean}, {"USE_PT", T::Boolean}, {"CLOSE_NO", T::Smallint},
        {"CLOSE_ON", T::Boolean}, {"CKDATE", T::DateTime}, {"CPNODE", T::Smallint},
        {"CPCHON", T::Boolean}, {"TMSEQ", T::Integer}, {"TPSEQ", T::Integer},
        {"TEMP2", T::String, 20}, {"takeoutflag", T::Boolean}, {"takeoutprice", T::Currency},
        {"MEGU", T::String, 20}, {"EVFL", T::Boolean}, {"RES_KC_Chk", T::String, 2},
        {"RES_Line_Chk", T::Boolean}, {"RES_KC_CFM", T::String, 2}, {"imldan", T::String, 3},
        {"testqty", T::Float}, {"ITEM_QTY", T::Float}});

    // Set-aside copies of the line layout: part payment and the discount work copy.
    DefineFields(dm.vtb_PRT, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"ITEM_IDX", T::Integer}, {"ITEM_SEQ", T::Smallint}, {"ITEM_CODE", T::String, 6},
        {"ITEM_TYPE", T::String, 3}, {"ITEM_NAME", T::String, 40}, {"PARENTID", T::Integer},
        {"ITEM_PRICE", T::Currency}, {"ITEM_PRICE2", T::Currency},
        {"ITEM_PRICE3", T::Currency}, {"DV_QTY", T::Integer}, {"DCAMT", T::Currency},
        {"SV_ON", T::Boolean}, {"SVAMT", T::Currency}, {"DC_ON", T::Boolean},
        {"DC_RATIO", T::Float}, {"DC_PRICE", T::Currency}, {"DC_AMT", T::Currency},
        {"PT_ON", T::Boolean}, {"PT_PRICE", T::Integer}, {"PT_RATIO", T::Float},
        {"PT_AMT", T::Integer}, {"VAT_ON", T::Boolean}, {"INCVAT_ON", T::Boolean},
        {"COOK_ON", T::Boolean}, {"SET_ON", T::Boolean}, {"PACK_ON", T::Boolean},
        {"VOUCHER_ON", T::Boolean}, {"VOUCHER_ST", T::String, 20},
        {"VOUCHER_ED", T::String, 20}, {"VOUCHER_QTY", T::Integer}, {"SENT_SEQ", T::Smallint},
        {"SLAMT", T::Currency}, {"VTAMT", T::Currency}, {"TTAMT", T::Currency},
        {"ITEM_NICK", T::String, 40}, {"SECTION", T::Smallint}, {"CASHER", T::String, 8},
        {"COOKTYPE", T::String, 3}, {"SALE_FLAG", T::String, 1}, {"ORD_DT", T::DateTime},
        {"JOINITEM_ON", T::Boolean}, {"JOINITEM_CODE", T::Integer}, {"SERV_ON", T::Boolean},
        {"DISP_NAME", T::String, 45}, {"COOKMSG_SEQ", T::Smallint}, {"CMT1", T::String, 4},
        {"CMT2", T::String, 4}, {"DCP_ON", T::Boolean}, {"PTNDC", T::Currency},
        {"ITEM_PRICE1", T::Currency}, {"CANCEL_ON", T::Boolean}, {"USE_PT", T::Boolean},
        {"CLOSE_NO", T::Smallint}, {"CKDATE", T::DateTime}, {"CPNODE", T::Smallint},
        {"CPCHON", T::Boolean}, {"TPSEQ", T::Integer}, {"TMSEQ", T::Integer},
        {"psrt", T::Integer}, {"RES_KC_Chk", T::String, 2}, {"ITEM_QTY", T::Float}});
    // Differs from the part-payment copy above in a few fields. ITEM_QTY is an Integer here, so a
    // quantity of 1.5 has no place in this table, which agrees with DtlToDsv leaving weighed lines
    // on the bill; vtb_PRT keeps it as a Float and can take such a line. EVFL is carried here but
    // not in vtb_PRT, while RES_KC_Chk, the tick mark, and psrt are found in vtb_PRT and not here.
    DefineFields(dm.vtb_DSV, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"ITEM_IDX", T::Integer}, {"ITEM_SEQ", T::Smallint}, {"ITEM_CODE", T::String, 6},
        {"ITEM_TYPE", T::String, 3}, {"ITEM_NAME", T::String, 40}, {"PARENTID", T::Integer},
        {"ITEM_PRICE", T::Currency}, {"ITEM_PRICE2", T::Currency},
        {"ITEM_PRICE3", T::Currency}, {"ITEM_QTY", T::Integer}, {"DV_QTY", T::Integer},
        {"DCAMT", T::Currency}, {"SV_ON", T::Boolean}, {"SVAMT", T::Currency},
        {"DC_ON", T::Boolean}, {"DC_RATIO", T::Float}, {"DC_PRICE", T::Currency},
        {"DC_AMT", T::Currency}, {"PT_ON", T::Boolean}, {"PT_PRICE", T::Integer},
        {"PT_RATIO", T::Float}, {"PT_AMT", T::Integer}, {"VAT_ON", T::Boolean},
        {"INCVAT_ON", T::Boolean}, {"COOK_ON", T::Boolean}, {"SET_ON", T::Boolean},
        {"PACK_ON", T::Boolean}, {"VOUCHER_ON", T::Boolean}, {"VOUCHER_ST", T::String, 20},
        {"VOUCHER_ED", T::String, 20}, {"VOUCHER_QTY", T::Integer}, {"SENT_SEQ", T::Smallint},
        {"SLAMT", T::Currency}, {"VTAMT", T::Currency}, {"TTAMT", T::Currency},
        {"ITEM_NICK", T::String, 40}, {"SECTION", T::Smallint}, {"CASHER", T::String, 8},
        {"COOKTYPE", T::String, 3}, {"SALE_FLAG", T::String, 1}, {"ORD_DT", T::DateTime},
        {"JOINITEM_ON", T::Boolean}, {"JOINITEM_CODE", T::Integer}, {"SERV_ON", T::Boolean},
        {"DISP_NAME", T::String, 45}, {"COOKMSG_SEQ", T::Smallint}, {"CMT1", T::String, 4},
        {"CMT2", T::String, 4}, {"DCP_ON", T::Boolean}, {"PTNDC", T::Currency},
        {"ITEM_PRICE1", T::Currency}, {"CANCEL_ON", T::Boolean}, {"USE_PT", T::Boolean},
        {"CLOSE_NO", T::Smallint}, {"CKDATE", T::DateTime}, {"CPNODE", T::Smallint},
        {"CPCHON", T::Boolean}, {"TPSEQ", T::Integer}, {"TMSEQ", T::Integer},
        {"EVFL", T::Boolean}});

    // Both payment tables get one layout from one list, so a row of either has the same fields.
    // The loop goes over pointers because DefineFields must change dm's own tables, not copies of
    // them.
    for (TVirtualTable* payments : {&dm.vtb_SST, &dm.vtb_ticket}) {
        // Rows are kept in SEQ order, the number DelSST closes up after a removal. OG_SEQ is the
        // stored sequence of a payment read back from a past sale, and 0 marks a row added to the
        // bill since. AMOUNT is an Integer, whereas PRICE and VAT are Currency.
        DefineFields(*payments, {
            {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
            {"SEQ", T::Smallint}, {"DATE", T::DateTime}, {"TYPE", T::String, 3},
            {"COMPUT_ON", T::Boolean}, {"SSTYPE", T::String, 1}, {"CASHTYPE", T::String, 1},
            {"AMOUNT", T::Integer}, {"DCRATIO", T::Float}, {"CARD_NO", T::String, 40},
            {"SSTDATE", T::String, 8}, {"CARDAVIL", T::String, 4}, {"APPROVAL_NO", T::String, 12},
            {"MDC_CODE", T::String, 2}, {"MDC_NAME", T::String, 20}, {"RTC_CODE", T::String, 2},
            {"RTC_NAME", T::String, 20}, {"VANNM", T::String, 10}, {"ADNB", T::String, 8},
            {"QTY", T::Integer}, {"BARCODE", T::String, 30}, {"OK_SAVED", T::Integer},
            {"OK_USED", T::Integer}, {"OK_CURR", T::Integer}, {"DVDT", T::Integer},
            {"PTNSEQ", T::Integer}, {"PRICE", T::Currency}, {"VAT", T::Currency},
            {"CNCLAPR", T::Boolean}, {"OG_SEQ", T::Integer}}, "SEQ");
    }

    // ITEM_IDX ties a memo to its line and has the same type as in vtb_DTL. ITNB has the six
    // characters of ITEM_CODE. No sort order is given, although the rows are numbered in SEQ.
    DefineFields(dm.vtb_MMO, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"SEQ", T::Smallint}, {"CODE", T::String, 3}, {"MMO", T::String, 200},
        {"SENTSEQ", T::Smallint}, {"CMT", T::String, 4}, {"ITNB", T::String, 6},
        {"ITEM_IDX", T::Integer}});

    // Sorted by SEQ, with DPSEQ deciding between equal values. DPCNT counts the units and DPOCNT
    // those already confirmed; Confirm compares the two to find new ones. DPAMT and DPNDMT are
    // minimums per unit, so a DPAMT of 10000 with DPCNT 3 asks for a bill of 30000. DPIDX holds
    // the linked line indices as text: 400 characters take fifty seven-digit indices with their
    // commas (350 + 49 = 399).
    DefineFields(dm.vtb_DCM, {
        {"SEQ", T::Integer}, {"DPSEQ", T::Integer}, {"DPBIGO", T::String, 100},
        {"DPDAMT", T::Currency}, {"DPDCRT", T::Float}, {"DPAMT", T::Currency},
        {"DPMESU", T::Integer}, {"DPDOFL", T::Boolean}, {"DPDCFL", T::Boolean},
        {"DPGUBN", T::String, 1}, {"DPDTL", T::Integer}, {"DC_TOTAL", T::Currency},
        {"DPCNT", T::Integer}, {"DPON", T::Boolean}, {"DPSDFL", T::Boolean},
        {"DPOPTN", T::Smallint}, {"DPOCNT", T::Integer}, {"DPNDMT", T::Currency},
        {"DPADNB", T::String, 8}, {"TIBUUT", T::String, 4}, {"TIDATE", T::String, 8},
        {"TIHATY", T::String, 3}, {"TISEQ", T::Integer}, {"FL_NO", T::Smallint},
        {"TBL_NO", T::Smallint}, {"DPIDX", T::String, 400}}, "SEQ;DPSEQ");

    // ApplyPtnDC rebuilds these rows from vtb_DCM, so a value written here by hand lasts only
    // until the next application. DIITNB and DIIDX have the size and type of the lines' ITEM_CODE
    // and ITEM_IDX.
    DefineFields(dm.vtb_DCD, {
        {"DISEQ", T::Integer}, {"DIITNB", T::String, 6}, {"DIDAMT", T::Currency},
        {"DIDCRT", T::Float}, {"DIDOFL", T::Boolean}, {"DIDCFL", T::Boolean},
        {"DIAMT", T::Currency}, {"DI_TTL", T::Currency}, {"DITYPE", T::Boolean},
        {"DIIDX", T::Integer}});

    // The O and D fields form two parallel contact blocks with equal sizes for name, telephones,
    // postcode and address, so a value fits either side uncut; OID has no D counterpart. MMO is as
    // long as the memo text of vtb_MMO.
    DefineFields(dm.vtb_ORD, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"TYPE", T::String, 1}, {"ONAME", T::String, 30}, {"OID", T::String, 8},
        {"OTEL", T::String, 20}, {"OPHONE", T::String, 20}, {"OZIP", T::String, 7},
        {"OADDR", T::String, 100}, {"ODATE", T::DateTime}, {"DNAME", T::String, 30},
        {"DTEL", T::String, 20}, {"DPHONE", T::String, 20}, {"DZIP", T::String, 7},
        {"DADDR", T::String, 100}, {"DDATE", T::DateTime}, {"MMO", T::String, 200},
        {"RCCNT", T::Smallint}, {"RCCHILD", T::Boolean}, {"RCALARM", T::Smallint},
        {"RCTARGET", T::String, 200}, {"CASHER", T::String, 8}, {"RCDT", T::DateTime},
        {"TG_BUUT", T::String, 4}, {"SETT_CP", T::Boolean}, {"MODE", T::String, 1}});

    // Carries no floor, table or terminal number, unlike the header and line tables. PVCARD is
    // half as long as CARD_NO of the payment rows: a text of 25 characters kept whole there ends
    // after the twentieth here. StoreSaleMstND fills this table as its last step.
    DefineFields(dm.vtb_preMST, {
        {"PVTYPE", T::String, 3}, {"PVDATE", T::String, 8}, {"PVCARD", T::String, 20},
        {"PVAMT", T::Integer}, {"PVAUTH", T::String, 16}});
}
