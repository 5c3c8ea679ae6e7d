// The view the settlement procedures read the day's sales from: the head
// office's V_SETTLE_DAY over the local copies of the sales (the same rules:
// a receivable paid in with a bill leaves the bill's cash, the backup
// terminal's cards and the carrier discount cards have columns of their own).
#include "localdb/schema/LocalSchema.h"

namespace LocalSchema {

const char* const kV_SETTLE_DAY = R"(CREATE VIEW V_SETTLE_DAY AS
SELECT h.SHCMCD AS cmcd, h.SHBUUT AS buut, h.SHPOID AS poid, h.SHDATE AS sdate,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c001 - p.m001 END) AS cash,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c002 - p.m002 END) AS cays,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c003 - (p.c014 - p.m001 - p.m002) END) AS card,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c004 END) AS toib,
       SUM(p.c005) AS posa, SUM(p.c006 + COALESCE(h.SHCUAT, 0)) AS hgin, SUM(p.c007) AS ksan,
       SUM(p.c008 + p.c015) AS ksun, SUM(p.c009) AS whme, SUM(p.c010) AS hcou, SUM(p.c011) AS jskm,
       SUM(p.c012) AS oksa, SUM(p.c020) AS gift,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHAMT, 0) END) AS sume,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHDAMT, 0) END) AS hjep,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHSAMT, 0) END) AS kser,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c001 + p.c002 ELSE 0 END) AS preibcash,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c003 ELSE 0 END) AS preibcard,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c004 ELSE 0 END) AS preibtoib,
       SUM(CASE WHEN h.SHPNTY = '016' THEN p.c001 + p.c002 ELSE p.m001 + p.m002 END) AS misucash,
       SUM(CASE WHEN h.SHPNTY = '016' THEN p.c003 ELSE p.c014 - p.m001 - p.m002 END) AS misucard,
       SUM(CASE WHEN h.SHPNTY = '016' THEN p.c004 ELSE 0 END) AS misutoib,
       SUM(CASE WHEN h.SHPNTY = '023' THEN p.c001 + p.c002 ELSE 0 END) AS sangcash,
       SUM(CASE WHEN h.SHPNTY = '023' THEN p.c003 ELSE 0 END) AS sangcard,
       SUM(CASE WHEN h.SHPNTY = '023' THEN p.c004 ELSE 0 END) AS sangtoib,
       SUM(CASE WHEN h.SHPNTY = '017' THEN -(p.c001 + p.c002) ELSE 0 END) AS prereturn,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -(p.c001 + p.c002) ELSE 0 END) AS bcah,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -p.c003 ELSE 0 END) AS bcad,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -p.c007 ELSE 0 END) AS bsan,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -p.c004 ELSE 0 END) AS bton,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -p.c008 ELSE 0 END) AS bsun,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -p.c005 ELSE 0 END) AS bpoi,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') THEN -COALESCE(h.SHDAMT, 0) ELSE 0 END) AS bhal,
       SUM(CASE WHEN h.SHPNTY = '003' THEN -COALESCE(h.SHAMT, 0) ELSE 0 END) AS kjun,
       SUM(CASE WHEN h.SHPNTY = '004' THEN -COALESCE(h.SHAMT, 0) ELSE 0 END) AS kpeg,
       SUM(CASE WHEN h.SHPNTY = '005' THEN -COALESCE(h.SHAMT, 0) ELSE 0 END) AS ksis,
       SUM(CASE WHEN h.SHPNTY = '018' THEN COALESCE(h.SHAMT, 0) ELSE 0 END) AS kjub,
       SUM(CASE WHEN h.SHPNTY = '006' THEN COALESCE(h.SHAMT, 0) ELSE 0 END) AS kjum,
       SUM(CASE WHEN h.SHPNTY NOT IN ('010', '011') AND p.c001 <> 0 THEN 1 ELSE 0 END) AS ccas,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') AND p.c001 <> 0 THEN 1 ELSE 0 END) AS ccba,
       SUM(CASE WHEN h.SHPNTY NOT IN ('010', '011') AND p.c003 <> 0 THEN 1 ELSE 0 END) AS ccad,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') AND p.c003 <> 0 THEN 1 ELSE 0 END) AS ccdb,
       SUM(CASE WHEN p.c002 <> 0 THEN 1 ELSE 0 END) AS chyy,
       SUM(CASE WHEN h.SHPNTY NOT IN ('010', '011') AND p.c004 <> 0 THEN 1 ELSE 0 END) AS cton,
       SUM(CASE WHEN h.SHPNTY IN ('010', '011') AND p.c004 <> 0 THEN 1 ELSE 0 END) AS ctnb,
       SUM(CASE WHEN h.SHPNTY = '023' THEN 1 ELSE 0 END) AS csan,
       SUM(CASE WHEN h.SHPNTY = '006' THEN 1 ELSE 0 END) AS cjum,
       SUM(CASE WHEN h.SHPNTY = '011' THEN 1 ELSE 0 END) AS cjub,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023', '010', '011') THEN 0
                WHEN COALESCE(h.SHCCNT, 0) > 0 THEN h.SHCCNT ELSE 1 END) AS ccus,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023', '010', '011') THEN 0 ELSE 1 END) AS josu,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c003b END) AS damm,
       SUM(p.c019 + p.c022) AS ktdc
FROM F4100 h
JOIN (SELECT r.*, CASE WHEN ABS(r.c014 - r.m001) <= ABS(r.c002) THEN r.c014 - r.m001 ELSE r.c002 END AS m002
      FROM (SELECT a.*, CASE WHEN ABS(a.c014) <= ABS(a.c001) THEN a.c014 ELSE a.c001 END AS m001
            FROM (SELECT SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB,
                         SUM(CASE WHEN SSKYTY = '001' THEN SSAMT ELSE 0 END) AS c001,
                         SUM(CASE WHEN SSKYTY = '002' THEN SSAMT ELSE 0 END) AS c002,
                         SUM(CASE WHEN SSKYTY = '003' THEN SSAMT ELSE 0 END) AS c003,
                         SUM(CASE WHEN SSKYTY = '004' THEN SSAMT ELSE 0 END) AS c004,
                         SUM(CASE WHEN SSKYTY = '005' THEN SSAMT ELSE 0 END) AS c005,
                         SUM(CASE WHEN SSKYTY = '006' THEN SSAMT ELSE 0 END) AS c006,
                         SUM(CASE WHEN SSKYTY = '007' THEN SSAMT ELSE 0 END) AS c007,
                         SUM(CASE WHEN SSKYTY = '008' THEN SSAMT ELSE 0 END) AS c008,
                         SUM(CASE WHEN SSKYTY = '009' THEN SSAMT ELSE 0 END) AS c009,
                         SUM(CASE WHEN SSKYTY = '010' THEN SSAMT ELSE 0 END) AS c010,
                         SUM(CASE WHEN SSKYTY = '011' THEN SSAMT ELSE 0 END) AS c011,
                         SUM(CASE WHEN SSKYTY = '012' THEN SSAMT ELSE 0 END) AS c012,
                         SUM(CASE WHEN SSKYTY = '014' THEN SSAMT ELSE 0 END) AS c014,
                         SUM(CASE WHEN SSKYTY = '015' THEN SSAMT ELSE 0 END) AS c015,
                         SUM(CASE WHEN SSKYTY = '019' THEN SSAMT ELSE 0 END) AS c019,
                         SUM(CASE WHEN SSKYTY = '020' THEN SSAMT ELSE 0 END) AS c020,
                         SUM(CASE WHEN SSKYTY = '022' THEN SSAMT ELSE 0 END) AS c022,
                         SUM(CASE WHEN SSKYTY = '003' AND SSSYTY = '2' THEN SSAMT ELSE 0 END) AS c003b
                  FROM F4102
                  GROUP BY SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB) a) r) p
  ON p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID
 AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB
GROUP BY h.SHCMCD, h.SHBUUT, h.SHPOID, h.SHDATE)";

} // namespace LocalSchema
