#pragma once
// The layouts of the local database as CREATE statements in the SQL both
// engines run. Other terminals' databases and the head office's procedures
// share these names, columns and types, so the layouts are binding: names,
// column order, nullability, defaults and keys.
//
// Types: money NUMERIC(19,4); whole numbers INTEGER, or SMALLINT for small
// counts, tiny numbers and flags (flags hold 0 or 1); fractions DOUBLE
// PRECISION; times TIMESTAMP; texts VARCHAR(n) with the layouts' widths. A
// fixed-width text is VARCHAR(n) as well, so both engines give back what was
// stored, without padding. Key columns are NOT NULL (SQLite would otherwise
// admit NULL in a key).
#include "localdb/schema/SchemaAction.h"

#include <vector>

namespace LocalSchema {

// Installed with the database, before any schema step: the open-order tables
// (without the columns the steps add), the item counters and the table layout.
extern const char* const kTBLMST;
extern const char* const kTBLDTL;
extern const char* const kTBLMMO;
extern const char* const kTBLDCM;
extern const char* const kTBLSST;
extern const char* const kTBLORD;
extern const char* const kTBLSTC;
extern const char* const kTBLCNF;

// Counters, backups of the open orders, bills list, sale-batch log.
extern const char* const kTBLCNT;
extern const char* const kTBLCNTRows;
extern const char* const kTBLMST_BACKUP;
extern const char* const kTBLDCM_BACKUP;
extern const char* const kTBLMMO_BACKUP;
extern const char* const kTBLDTL_BACKUP;
extern const char* const kTBLSALELOG;
extern const char* const kTBLSALELIST;
// The script of the local procedure SP_INSERT_SALEDATA ("%1": the current local time).
extern const char* const kSP_INSERT_SALEDATA;

// Master data and configuration.
extern const char* const kConfig;
extern const char* const kF0000;
extern const char* const kF0001;
extern const char* const kF0008;
extern const char* const kF0100_POINT;
extern const char* const kF0011;
extern const char* const kF0050;
extern const char* const kF0051;
extern const char* const kF0060;
extern const char* const kF0061;
extern const char* const kF0080;
extern const char* const kF0081;
extern const char* const kF0100;
extern const char* const kF0200;
extern const char* const kF0210;
extern const char* const kF0281;
extern const char* const kF0282;
extern const char* const kF4502;
extern const char* const kFCKST;
extern const char* const kFevt_coupon;
extern const char* const kFOPOD;
extern const char* const kFPtnD;
extern const char* const kFptnm;
extern const char* const kF0150;
extern const char* const kSTARTDATE;
extern const char* const kF0100_NAME;
extern const char* const kDEL_TEMP;
extern const char* const kDEL_TEMP_LOG;
extern const char* const kF0110;
extern const char* const kF0170;
extern const char* const kF0250;
extern const char* const kF0180;
extern const char* const kF0201;
// The columns the customer step makes sure of, with the types an older
// table gets them in (a few differ from the created table's).
extern const std::vector<TColumnDef> kF0100Columns;
// The columns the last step adds to Fevt_coupon when missing.
extern const std::vector<TColumnDef> kFevtCouponColumns;

// Sales, payments and closings.
extern const char* const kF4100;
extern const char* const kF4101;
extern const char* const kF4102;
extern const char* const kF4104;
extern const char* const kF4105;
extern const char* const kF4106;
extern const char* const kF4107;
extern const char* const kF4400;
extern const char* const kF4600;
extern const char* const kF4700;
extern const char* const kF6200;
extern const char* const kF4200;
extern const char* const kF4113;
extern const char* const kSALE_NUMB_TAKEN;
extern const char* const kSALE_RETURNED_HO;
extern const char* const kF4112;
extern const char* const kF4111;
extern const char* const kF4110;
extern const char* const kF4114;
extern const char* const kF4100T;
extern const char* const kF4101T;
extern const char* const kF4102T;
extern const char* const kF4104T;
extern const char* const kF4106T;
extern const char* const kF4400T;
// Finds the returns of a sale.
extern const char* const kIx_f4100;
// The day's sales summed for the settlement (as the head office's V_SETTLE_DAY).
extern const char* const kV_SETTLE_DAY;
// The cash-session columns the last step makes sure of (PLPRERETURN is new).
extern const std::vector<TColumnDef> kF4600Columns;

} // namespace LocalSchema
