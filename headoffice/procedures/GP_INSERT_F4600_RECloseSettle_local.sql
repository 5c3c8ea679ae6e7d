-- Settles a terminal's business date (A_date, "yyyymmdd") again: a new
-- closing row (kind "4") with the date's figures as the closing computes them
-- now from the stored sales and payments (V_SETTLE_DAY), the expense book and
-- the middle collections and deposits (F6200), the middle settlements, the
-- opening float and the float the previous closing left. The drawer's count
-- (pieces, counted total, over or short, payouts, next float, open tables)
-- is kept from the date's latest closing row, which the new row replaces
-- with every earlier closing row of the date. Stored as the work of A_work in
-- the program A_pgid; returns the new row's key.
INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLLADT, PLCLST, PLCLED, PLSTTM, PLEDTM, PLJUNS,
    PLYEAR, PLMONTH, PLWEEK, PLJUCH, PLMAGU, PLWORK, PLPGID, PLBOYU,
    PLMES1, PLMES2, PLMES3, PLMES4, PLMES5, PLMES6, PLMES7, PLMES8, PLMES9,
    PLKUMG, PLMKUJ, PLMJCH, PLMJIB, PLNSAM, PLTBJK, PLTBCT,
    PLYAMT, PLBSAM, PLKABU, PLJSCK, PLJSIK, PLKYIB, PLKYJI, PLPOIB, PLPOCH,
    PLCASH, PLCAYS, PLCARD, PLDAMM, PLTOIB, PLWHME, PLSUME, PLPOSA, PLDAMT, PLOKSA, PLCHME,
    PLSAGU, PLSUKU, PLKYOI, PLKSUN, PLKSAN, PLKCOU, PLNAMT, PLJSKM, PLKJUB, PLGAMT, PLTAX,
    PLBCAH, PLBTAH, PLBCAD, PLBDAM, PLBSAN, PLBJEH, PLBTON, PLBYOI, PLBSUN, PLBPOI, PLBHAL,
    PLHCOU, PLHGIN, PLHJEP, PLKPOI, PLKOKJ, PLKWHA, PLKJUM, PLKSER, PLKSIS, PLKJUN, PLKPEG,
    PLJUKE, PLJEML, PLKTDC, PLGIFT,
    PLCCAS, PLCCBA, PLCTAJ, PLCCAD, PLCCDB, PLCHYY, PLCTON, PLCTNB, PLCSAN, PLCSAB, PLCJUM, PLCJUB, PLCDON,
    PLCCUS, PLCCDA, PLCHYB, PLJOSU,
    PLSANGCSH, PLSANGTOIB, PLSANGCRD, PLPREIBCSH, PLPREIBTOIB, PLPREIBCRD, PLMISUCSH, PLMISUTOIB, PLMISUCRD,
    PLPRERETURN)
SELECT :a_CMCD, :a_BUUT, :a_POID, d.dt,
       COALESCE((SELECT MAX(s.PLSEQ) FROM F4600 s
                 WHERE s.PLCMCD = :a_CMCD AND s.PLBUUT = :a_BUUT AND s.PLPOID = :a_POID AND s.PLDATE = d.dt), 0) + 1,
       CURRENT_TIMESTAMP,
       COALESCE(o.PLCLST, c.PLCLST), COALESCE(c.PLCLED, CURRENT_TIMESTAMP), c.PLSTTM, c.PLEDTM, c.PLJUNS,
       SUBSTR(d.dt, 1, 4), SUBSTR(d.dt, 1, 6), c.PLWEEK, COALESCE(c.PLJUCH, 0), '4', :A_work, :A_pgid,
       COALESCE(c.PLBOYU, 0),
       COALESCE(c.PLMES1, 0), COALESCE(c.PLMES2, 0), COALESCE(c.PLMES3, 0), COALESCE(c.PLMES4, 0),
       COALESCE(c.PLMES5, 0), COALESCE(c.PLMES6, 0), COALESCE(c.PLMES7, 0), COALESCE(c.PLMES8, 0),
       COALESCE(c.PLMES9, 0),
       COALESCE(c.PLKUMG, 0), COALESCE(c.PLMKUJ, 0), COALESCE(c.PLMJCH, 0), COALESCE(c.PLMJIB, 0),
       COALESCE(c.PLNSAM, 0), COALESCE(c.PLTBJK, 0), COALESCE(c.PLTBCT, 0),
       COALESCE(o.PLYAMT, 0),
       COALESCE((SELECT p.PLNSAM FROM F4600 p
                 WHERE p.PLCMCD = :a_CMCD AND p.PLBUUT = :a_BUUT AND p.PLPOID = :a_POID AND p.PLDATE < d.dt
                   AND p.PLMAGU = '4' ORDER BY p.PLDATE DESC, p.PLSEQ DESC LIMIT 1), 0),
       COALESCE(m.kabu, 0), COALESCE(m.jsck, 0), COALESCE(m.jsik, 0),
       COALESCE(e.kyib, 0), COALESCE(e.kyji, 0), COALESCE(e.poib, 0), COALESCE(e.poch, 0),
       COALESCE(v.cash, 0), COALESCE(v.cays, 0), COALESCE(v.card, 0), 0, COALESCE(v.toib, 0),
       COALESCE(v.whme, 0), COALESCE(v.sume, 0), COALESCE(v.posa, 0),
       COALESCE(v.hjep, 0) + COALESCE(v.kser, 0) + COALESCE(v.hgin, 0), COALESCE(v.oksa, 0),
       COALESCE(v.sume, 0) + COALESCE(v.hjep, 0) + COALESCE(v.kser, 0) + COALESCE(v.hgin, 0),
       COALESCE(v.sangcash, 0), COALESCE(v.misucash, 0), COALESCE(v.preibcash, 0), COALESCE(v.ksun, 0),
       COALESCE(v.ksan, 0), 0, 0, COALESCE(v.jskm, 0), COALESCE(v.kjub, 0),
       (COALESCE(v.sume, 0) * 10 - (COALESCE(v.sume, 0) * 10) % 11) / 11,
       COALESCE(v.sume, 0) - (COALESCE(v.sume, 0) * 10 - (COALESCE(v.sume, 0) * 10) % 11) / 11,
       COALESCE(v.bcah, 0), 0, COALESCE(v.bcad, 0), 0, COALESCE(v.bsan, 0), 0, COALESCE(v.bton, 0), 0,
       COALESCE(v.bsun, 0), COALESCE(v.bpoi, 0), COALESCE(v.bhal, 0),
       COALESCE(v.hcou, 0), COALESCE(v.hgin, 0), COALESCE(v.hjep, 0), 0, 0, 0, COALESCE(v.kjum, 0),
       COALESCE(v.kser, 0), COALESCE(v.ksis, 0), COALESCE(v.kjun, 0), COALESCE(v.kpeg, 0),
       0, 0, 0, COALESCE(v.gift, 0),
       COALESCE(v.ccas, 0), COALESCE(v.ccba, 0), 0, COALESCE(v.ccad, 0), COALESCE(v.ccdb, 0),
       COALESCE(v.chyy, 0), COALESCE(v.cton, 0), COALESCE(v.ctnb, 0), COALESCE(v.csan, 0), 0,
       COALESCE(v.cjum, 0), COALESCE(v.cjub, 0),
       COALESCE((SELECT SUM(b.CBCNT) FROM F4700 b
                 WHERE b.CBCMCD = :a_CMCD AND b.CBBUUT = :a_BUUT AND b.CBPOID = :a_POID AND b.CBDATE = d.dt), 0),
       COALESCE(v.ccus, 0),
       CASE WHEN COALESCE(v.ccus, 0) = 0 THEN 0 ELSE v.sume / v.ccus END,
       0, COALESCE(v.josu, 0),
       COALESCE(v.sangcash, 0), COALESCE(v.sangtoib, 0), COALESCE(v.sangcard, 0),
       COALESCE(v.preibcash, 0), COALESCE(v.preibtoib, 0), COALESCE(v.preibcard, 0),
       COALESCE(v.misucash, 0), COALESCE(v.misutoib, 0), COALESCE(v.misucard, 0),
       COALESCE(v.prereturn, 0)
FROM (SELECT CAST(:A_date AS VARCHAR(8)) AS dt) d
LEFT JOIN V_SETTLE_DAY v
    ON v.cmcd = :a_CMCD AND v.buut = :a_BUUT AND v.poid = :a_POID AND v.sdate = d.dt
LEFT JOIN (SELECT s.PLDATE AS dt, SUM(s.PLKABU) AS kabu, SUM(s.PLJSCK) AS jsck, SUM(s.PLJSIK) AS jsik
           FROM F4600 s
           WHERE s.PLCMCD = :a_CMCD AND s.PLBUUT = :a_BUUT AND s.PLPOID = :a_POID AND s.PLMAGU = '5'
           GROUP BY s.PLDATE) m
    ON m.dt = d.dt
LEFT JOIN (SELECT x.DEDATE AS dt,
                  SUM(CASE WHEN x.DEGUBN = '1' THEN x.DEAMT ELSE 0 END) AS kyib,
                  SUM(CASE WHEN x.DEGUBN = '2' THEN x.DEAMT ELSE 0 END) AS kyji,
                  SUM(CASE WHEN x.DEGUBN = '4' THEN x.DEAMT ELSE 0 END) AS poib,
                  SUM(CASE WHEN x.DEGUBN = '3' THEN x.DEAMT ELSE 0 END) AS poch
           FROM F6200 x
           WHERE x.DECMCD = :a_CMCD AND x.DEBUUT = :a_BUUT AND x.DEPOID = :a_POID
           GROUP BY x.DEDATE) e
    ON e.dt = d.dt
LEFT JOIN F4600 o
    ON o.PLCMCD = :a_CMCD AND o.PLBUUT = :a_BUUT AND o.PLPOID = :a_POID AND o.PLDATE = d.dt AND o.PLMAGU = '1'
   AND o.PLSEQ = (SELECT MAX(o2.PLSEQ) FROM F4600 o2
                  WHERE o2.PLCMCD = :a_CMCD AND o2.PLBUUT = :a_BUUT AND o2.PLPOID = :a_POID AND o2.PLDATE = d.dt
                    AND o2.PLMAGU = '1')
LEFT JOIN F4600 c
    ON c.PLCMCD = :a_CMCD AND c.PLBUUT = :a_BUUT AND c.PLPOID = :a_POID AND c.PLDATE = d.dt AND c.PLMAGU = '4'
   AND c.PLSEQ = (SELECT MAX(c2.PLSEQ) FROM F4600 c2
                  WHERE c2.PLCMCD = :a_CMCD AND c2.PLBUUT = :a_BUUT AND c2.PLPOID = :a_POID AND c2.PLDATE = d.dt
                    AND c2.PLMAGU = '4');

DELETE FROM F4600
WHERE PLCMCD = :a_CMCD AND PLBUUT = :a_BUUT AND PLPOID = :a_POID AND PLDATE = CAST(:A_date AS VARCHAR(8)) AND PLMAGU = '4'
  AND PLSEQ < (SELECT MAX(s.PLSEQ) FROM F4600 s
               WHERE s.PLCMCD = :a_CMCD AND s.PLBUUT = :a_BUUT AND s.PLPOID = :a_POID
                 AND s.PLDATE = CAST(:A_date AS VARCHAR(8)) AND s.PLMAGU = '4');

SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU FROM F4600
WHERE PLCMCD = :a_CMCD AND PLBUUT = :a_BUUT AND PLPOID = :a_POID AND PLDATE = CAST(:A_date AS VARCHAR(8)) AND PLMAGU = '4'
ORDER BY PLSEQ DESC
LIMIT 1;
