-- Two day figures corrected, and every kept day summed again with them:
-- the cash returns (bcah) count the refunds paid as cash receipt (payment
-- "002") as well as plain cash, and the coupons used (hgin) count the coupon
-- discounts on the bills (SHCUAT) besides the coupon payments.
DROP VIEW V_SETTLE_DAY;

DROP VIEW V_SETTLE_DAY_MARKED;

CREATE VIEW V_SETTLE_DAY_MARKED AS
SELECT h.SHCMCD AS cmcd, h.SHBUUT AS buut, h.SHPOID AS poid, h.SHDATE AS sdate,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c001 END) AS cash,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c002 END) AS cays,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c003 END) AS card,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE p.c004 END) AS toib,
       SUM(p.c005) AS posa, SUM(p.c006 + COALESCE(h.SHCUAT, 0)) AS hgin, SUM(p.c007) AS ksan, SUM(p.c008) AS ksun,
       SUM(p.c009) AS whme, SUM(p.c010) AS hcou, SUM(p.c011) AS jskm, SUM(p.c012) AS oksa,
       SUM(p.c020) AS gift,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHAMT, 0) END) AS sume,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHDAMT, 0) END) AS hjep,
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023') THEN 0 ELSE COALESCE(h.SHSAMT, 0) END) AS kser,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c001 + p.c002 ELSE 0 END) AS preibcash,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c003 ELSE 0 END) AS preibcard,
       SUM(CASE WHEN h.SHPNTY = '002' THEN p.c004 ELSE 0 END) AS preibtoib,
       SUM(CASE WHEN h.SHPNTY = '016' THEN p.c001 + p.c002 ELSE 0 END) AS misucash,
       SUM(CASE WHEN h.SHPNTY = '016' THEN p.c003 ELSE 0 END) AS misucard,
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
       SUM(CASE WHEN h.SHPNTY IN ('002', '016', '017', '023', '010', '011') THEN 0 ELSE 1 END) AS josu
FROM HO_SETTLE_DIRTY d
CROSS JOIN F4100 h
JOIN (SELECT s.SSCMCD, s.SSBUUT, s.SSPOID, s.SSDATE, s.SSNUMB,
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
             SUM(CASE WHEN SSKYTY = '020' THEN SSAMT ELSE 0 END) AS c020
      FROM HO_SETTLE_DIRTY m
      CROSS JOIN F4102 s
      WHERE s.SSCMCD = m.cmcd AND s.SSBUUT = m.buut AND s.SSPOID = m.poid AND s.SSDATE = m.sdate
      GROUP BY s.SSCMCD, s.SSBUUT, s.SSPOID, s.SSDATE, s.SSNUMB) p
  ON p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID
 AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB
WHERE h.SHCMCD = d.cmcd AND h.SHBUUT = d.buut AND h.SHPOID = d.poid AND h.SHDATE = d.sdate
GROUP BY h.SHCMCD, h.SHBUUT, h.SHPOID, h.SHDATE;

CREATE VIEW V_SETTLE_DAY AS
SELECT cmcd, buut, poid, sdate, cash, cays, card, toib, posa, hgin, ksan, ksun, whme, hcou,
       jskm, oksa, gift, sume, hjep, kser, preibcash, preibcard, preibtoib, misucash, misucard,
       misutoib, sangcash, sangcard, sangtoib, prereturn, bcah, bcad, bsan, bton, bsun, bpoi,
       bhal, kjun, kpeg, ksis, kjub, kjum, ccas, ccba, ccad, ccdb, chyy, cton, ctnb, csan, cjum,
       cjub, ccus, josu
FROM HO_SETTLE_DAY k
WHERE NOT EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d
                  WHERE d.cmcd = k.cmcd AND d.buut = k.buut AND d.sdate = k.sdate AND d.poid = k.poid)
UNION ALL
SELECT cmcd, buut, poid, sdate, cash, cays, card, toib, posa, hgin, ksan, ksun, whme, hcou,
       jskm, oksa, gift, sume, hjep, kser, preibcash, preibcard, preibtoib, misucash, misucard,
       misutoib, sangcash, sangcard, sangtoib, prereturn, bcah, bcad, bsan, bton, bsun, bpoi,
       bhal, kjun, kpeg, ksis, kjub, kjum, ccas, ccba, ccad, ccdb, chyy, cton, ctnb, csan, cjum,
       cjub, ccus, josu
FROM V_SETTLE_DAY_MARKED;

INSERT INTO HO_SETTLE_DIRTY (cmcd, buut, poid, sdate)
SELECT DISTINCT SHCMCD, SHBUUT, SHPOID, SHDATE FROM F4100 h
WHERE NOT EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d
                  WHERE d.cmcd = h.SHCMCD AND d.buut = h.SHBUUT AND d.sdate = h.SHDATE AND d.poid = h.SHPOID);
DELETE FROM HO_SETTLE_DAY;
INSERT INTO HO_SETTLE_DAY SELECT * FROM V_SETTLE_DAY_MARKED;
DELETE FROM HO_ITEM_DAY;
INSERT INTO HO_ITEM_DAY SELECT * FROM V_ITEM_DAY_MARKED;
DELETE FROM HO_SETTLE_DIRTY;
