-- Every payment kind in its settlement column: a receivable paid in with a
-- bill (payment "014") is taken out of the bill's cash (then cash receipt,
-- then card) and counted as a receivable paid in (misucash, misucard); a
-- prepayment paid in as "015" is prepayment used (ksun) as "008" is; a
-- card approved on the backup terminal (a forced "003", SSSYTY "2") is shown
-- on its own (damm) and stays in the card total; the carrier discount cards
-- ("019", "022") are summed (ktdc). Every kept day is summed again.
DROP VIEW V_SETTLE_DAY;

DROP VIEW V_SETTLE_DAY_MARKED;

ALTER TABLE HO_SETTLE_DAY ADD COLUMN damm BIGINT;

ALTER TABLE HO_SETTLE_DAY ADD COLUMN ktdc BIGINT;

CREATE VIEW V_SETTLE_DAY_MARKED AS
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
FROM HO_SETTLE_DIRTY d
CROSS JOIN F4100 h
JOIN (SELECT r.*, CASE WHEN ABS(r.c014 - r.m001) <= ABS(r.c002) THEN r.c014 - r.m001 ELSE r.c002 END AS m002
      FROM (SELECT a.*, CASE WHEN ABS(a.c014) <= ABS(a.c001) THEN a.c014 ELSE a.c001 END AS m001
            FROM (SELECT s.SSCMCD, s.SSBUUT, s.SSPOID, s.SSDATE, s.SSNUMB,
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
                  FROM HO_SETTLE_DIRTY m
                  CROSS JOIN F4102 s
                  WHERE s.SSCMCD = m.cmcd AND s.SSBUUT = m.buut AND s.SSPOID = m.poid AND s.SSDATE = m.sdate
                  GROUP BY s.SSCMCD, s.SSBUUT, s.SSPOID, s.SSDATE, s.SSNUMB) a) r) p
  ON p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID
 AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB
WHERE h.SHCMCD = d.cmcd AND h.SHBUUT = d.buut AND h.SHPOID = d.poid AND h.SHDATE = d.sdate
GROUP BY h.SHCMCD, h.SHBUUT, h.SHPOID, h.SHDATE;

CREATE VIEW V_SETTLE_DAY AS
SELECT cmcd, buut, poid, sdate, cash, cays, card, toib, posa, hgin, ksan, ksun, whme, hcou,
       jskm, oksa, gift, sume, hjep, kser, preibcash, preibcard, preibtoib, misucash, misucard,
       misutoib, sangcash, sangcard, sangtoib, prereturn, bcah, bcad, bsan, bton, bsun, bpoi,
       bhal, kjun, kpeg, ksis, kjub, kjum, ccas, ccba, ccad, ccdb, chyy, cton, ctnb, csan, cjum,
       cjub, ccus, josu, damm, ktdc
FROM HO_SETTLE_DAY k
WHERE NOT EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d
                  WHERE d.cmcd = k.cmcd AND d.buut = k.buut AND d.sdate = k.sdate AND d.poid = k.poid)
UNION ALL
SELECT cmcd, buut, poid, sdate, cash, cays, card, toib, posa, hgin, ksan, ksun, whme, hcou,
       jskm, oksa, gift, sume, hjep, kser, preibcash, preibcard, preibtoib, misucash, misucard,
       misutoib, sangcash, sangcard, sangtoib, prereturn, bcah, bcad, bsan, bton, bsun, bpoi,
       bhal, kjun, kpeg, ksis, kjub, kjum, ccas, ccba, ccad, ccdb, chyy, cton, ctnb, csan, cjum,
       cjub, ccus, josu, damm, ktdc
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
