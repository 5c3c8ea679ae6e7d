-- Local twin of GP_SELECT_SettleClose.
-- The settlement figures of a terminal's business date, one row: the day's
-- sales (V_SETTLE_DAY), the cash session (start and float of the date's
-- latest opening row), what the middle settlements of the date took out, put
-- in and found over or short, the float the previous closing left, and the
-- drawer openings; the expense book's income (kyib) and expenses (KYJI) and
-- the middle deposits (poib) and collections (poch) of the date. A_PLDATE is
-- the business date; without it the date of the terminal's latest opening row.
-- KYOI and SUKU are the prepayments and the receivables taken in cash, sagu
-- the gift certificates sold for cash; namt the cash handed back over
-- vouchers and coupons that paid more than the bill (the sales' SHNAMT).
SELECT
    (SELECT o.PLCLST FROM F4600 o
     WHERE o.PLCMCD = :A_PLCMCD AND o.PLBUUT = :A_PLBUUT AND o.PLPOID = :A_PLPOID AND o.PLDATE = d.dt
       AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1) AS clst,
    (SELECT o.PLCLED FROM F4600 o
     WHERE o.PLCMCD = :A_PLCMCD AND o.PLBUUT = :A_PLBUUT AND o.PLPOID = :A_PLPOID AND o.PLDATE = d.dt
       AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1) AS cled,
    COALESCE((SELECT o.PLYAMT FROM F4600 o
              WHERE o.PLCMCD = :A_PLCMCD AND o.PLBUUT = :A_PLBUUT AND o.PLPOID = :A_PLPOID AND o.PLDATE = d.dt
                AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1), 0) AS yamt,
    COALESCE((SELECT c.PLNSAM FROM F4600 c
              WHERE c.PLCMCD = :A_PLCMCD AND c.PLBUUT = :A_PLBUUT AND c.PLPOID = :A_PLPOID AND c.PLDATE < d.dt
                AND c.PLMAGU = '4' ORDER BY c.PLDATE DESC, c.PLSEQ DESC LIMIT 1), 0) AS befnsam,
    COALESCE(m.kabu, 0) AS kabu, COALESCE(m.jsck, 0) AS jsck, COALESCE(m.jsik, 0) AS jsik,
    COALESCE(e.kyib, 0) AS kyib, COALESCE(e.kyji, 0) AS KYJI, COALESCE(e.poib, 0) AS poib,
    COALESCE(e.poch, 0) AS poch,
    COALESCE(v.cash, 0) AS cash, COALESCE(v.cays, 0) AS CAYS, COALESCE(v.card, 0) AS CARD, COALESCE(v.damm, 0) AS damm,
    COALESCE(v.toib, 0) AS toib, COALESCE(v.sume, 0) AS SUME, COALESCE(v.posa, 0) AS POSA,
    COALESCE(v.hjep, 0) + COALESCE(v.kser, 0) + COALESCE(v.hgin, 0) AS DAMT, COALESCE(v.jskm, 0) AS jskm,
    COALESCE(v.whme, 0) AS WHME, COALESCE(v.preibcash, 0) AS KYOI, COALESCE(v.misucash, 0) AS SUKU,
    COALESCE(v.ksun, 0) AS KSUN, 0 AS juke, COALESCE(v.sangcash, 0) AS sagu, COALESCE(v.ksan, 0) AS KSAN,
    0 AS KCOU,
    COALESCE((SELECT SUM(h.SHNAMT) FROM F4100 h
              WHERE h.SHCMCD = :A_PLCMCD AND h.SHBUUT = :A_PLBUUT AND h.SHPOID = :A_PLPOID AND h.SHDATE = d.dt), 0)
        AS namt,
    COALESCE(v.sume, 0) + COALESCE(v.hjep, 0) + COALESCE(v.kser, 0) + COALESCE(v.hgin, 0) AS CHME,
    COALESCE(v.kjub, 0) AS KJUB, COALESCE(v.ccus, 0) AS CCUS,
    CASE WHEN COALESCE(v.ccus, 0) = 0 THEN 0 ELSE v.sume / v.ccus END AS ccda,
    COALESCE(v.bcah, 0) AS BCAH, 0 AS btah, COALESCE(v.bcad, 0) AS BCAD, 0 AS BDAM, COALESCE(v.bsan, 0) AS BSAN,
    0 AS BJEH, COALESCE(v.bton, 0) AS BTON, 0 AS BYOI, COALESCE(v.bsun, 0) AS BSUN, COALESCE(v.bpoi, 0) AS BPOI,
    COALESCE(v.bhal, 0) AS BHAL, COALESCE(v.hcou, 0) AS HCOU, COALESCE(v.hgin, 0) AS HGIN,
    COALESCE(v.hjep, 0) AS HJEP, 0 AS KPOI, 0 AS KWHA, COALESCE(v.kjum, 0) AS KJUM, COALESCE(v.kser, 0) AS KSER,
    COALESCE(v.ksis, 0) AS KSIS, COALESCE(v.kjun, 0) AS KJUN, COALESCE(v.kpeg, 0) AS KPEG,
    COALESCE(v.oksa, 0) AS OKSA, 0 AS KOKJ, 0 AS JEML, COALESCE(v.ktdc, 0) AS KTDC, COALESCE(v.gift, 0) AS GIFT,
    COALESCE(v.ccas, 0) AS CCAS, COALESCE(v.ccba, 0) AS CCBA, 0 AS CTAJ, COALESCE(v.ccad, 0) AS CCAD,
    COALESCE(v.ccdb, 0) AS CCDB, COALESCE(v.chyy, 0) AS CHYY, COALESCE(v.cton, 0) AS CTON,
    COALESCE(v.ctnb, 0) AS CTNB, COALESCE(v.csan, 0) AS CSAN, 0 AS CSAB, COALESCE(v.cjum, 0) AS CJUM,
    COALESCE(v.cjub, 0) AS cjub,
    COALESCE((SELECT SUM(b.CBCNT) FROM F4700 b
              WHERE b.CBCMCD = :A_PLCMCD AND b.CBBUUT = :A_PLBUUT AND b.CBPOID = :A_PLPOID AND b.CBDATE = d.dt), 0)
        AS cbcnt,
    COALESCE(v.preibcash, 0) AS preibcash, COALESCE(v.preibtoib, 0) AS preibtoib,
    COALESCE(v.preibcard, 0) AS preibCARD, COALESCE(v.misucash, 0) AS misucash,
    COALESCE(v.misutoib, 0) AS misutoib, COALESCE(v.misucard, 0) AS misuCARD,
    COALESCE(v.sangcash, 0) AS sangcash, COALESCE(v.sangtoib, 0) AS sangtoib,
    COALESCE(v.sangcard, 0) AS sangCARD, COALESCE(v.prereturn, 0) AS prereturn, COALESCE(v.josu, 0) AS josu
FROM (SELECT COALESCE(:A_PLDATE,
                      (SELECT MAX(s.PLDATE) FROM F4600 s
                       WHERE s.PLCMCD = :A_PLCMCD AND s.PLBUUT = :A_PLBUUT AND s.PLPOID = :A_PLPOID
                         AND s.PLMAGU = '1'), '') AS dt) d
LEFT JOIN V_SETTLE_DAY v
    ON v.cmcd = :A_PLCMCD AND v.buut = :A_PLBUUT AND v.poid = :A_PLPOID AND v.sdate = d.dt
LEFT JOIN (SELECT s.PLDATE AS dt, SUM(s.PLKABU) AS kabu, SUM(s.PLJSCK) AS jsck, SUM(s.PLJSIK) AS jsik
           FROM F4600 s
           WHERE s.PLCMCD = :A_PLCMCD AND s.PLBUUT = :A_PLBUUT AND s.PLPOID = :A_PLPOID AND s.PLMAGU = '5'
           GROUP BY s.PLDATE) m
    ON m.dt = d.dt
LEFT JOIN (SELECT c.DEDATE AS dt,
                  SUM(CASE WHEN c.DEGUBN = '1' THEN c.DEAMT ELSE 0 END) AS kyib,
                  SUM(CASE WHEN c.DEGUBN = '2' THEN c.DEAMT ELSE 0 END) AS kyji,
                  SUM(CASE WHEN c.DEGUBN = '4' THEN c.DEAMT ELSE 0 END) AS poib,
                  SUM(CASE WHEN c.DEGUBN = '3' THEN c.DEAMT ELSE 0 END) AS poch
           FROM F6200 c
           WHERE c.DECMCD = :A_PLCMCD AND c.DEBUUT = :A_PLBUUT AND c.DEPOID = :A_PLPOID
           GROUP BY c.DEDATE) e
    ON e.dt = d.dt;
