-- Local twin of GP_INSERT_F4600_MiddleSettle.
-- Stores a middle settlement (kind "5", a cashier's hand-over) of a terminal's
-- business date: the count of the drawer as given, and the sales of the
-- session since the previous middle settlement (or the opening), as the day's
-- sales (V_SETTLE_DAY) less what the earlier middle settlements of the date
-- took (the middle collections and deposits and the expense book's income
-- and payouts of the session likewise), with their net and VAT as the
-- settlement screen splits real sales (net = real sales * 10 / 11, whole won
-- toward zero). The
-- session's float is the previous middle settlement's next float,
-- else the opening float. A_NOW is the terminal's time of the settlement,
-- the end of the session. A_PLSTTM, the session's start "yyyy-mm-dd hh:nn",
-- is kept as "hhnn00". A_PLYAMT (the next float as well) is not used.
INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU, PLSTTM, PLEDTM,
    PLCLST, PLCLED, PLJUNS, PLYAMT, PLBOYU, PLKABU,
    PLMES1, PLMES2, PLMES3, PLMES4, PLMES5, PLMES6, PLMES7, PLMES8, PLMES9,
    PLWORK, PLPGID, PLJSCK, PLJSIK, PLTBJK, PLTBCT, PLNSAM, PLKUMG, PLLADT, PLNAMT,
    PLCASH, PLCAYS, PLCARD, PLTOIB, PLSUME, PLPOSA, PLDAMT, PLJSKM, PLOKSA, PLWHME, PLKYOI, PLSUKU, PLKSUN, PLSAGU, PLKSAN, PLCHME, PLKJUB, PLCCUS, PLPRERETURN, PLCCDA,
    PLPOCH, PLPOIB, PLKYIB, PLKYJI, PLGAMT, PLTAX)
SELECT :A_PLCMCD, :A_PLBUUT, :A_PLPOID, :A_PLDATE,
       COALESCE((SELECT MAX(s.PLSEQ) FROM F4600 s
                 WHERE s.PLCMCD = :A_PLCMCD AND s.PLBUUT = :A_PLBUUT AND s.PLPOID = :A_PLPOID
                   AND s.PLDATE = :A_PLDATE), 0) + 1,
       SUBSTR(:A_PLDATE, 1, 4), SUBSTR(:A_PLDATE, 1, 6), '5',
       SUBSTR(:A_PLSTTM, 12, 2) || SUBSTR(:A_PLSTTM, 15, 2) || '00', :A_PLEDTM,
       COALESCE(m.lastend, (SELECT o.PLCLST FROM F4600 o
                            WHERE o.PLCMCD = :A_PLCMCD AND o.PLBUUT = :A_PLBUUT AND o.PLPOID = :A_PLPOID
                              AND o.PLDATE = :A_PLDATE AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1)),
       :A_NOW, :A_PLJUNS,
       COALESCE((SELECT s.PLNSAM FROM F4600 s
                 WHERE s.PLCMCD = :A_PLCMCD AND s.PLBUUT = :A_PLBUUT AND s.PLPOID = :A_PLPOID
                   AND s.PLDATE = :A_PLDATE AND s.PLMAGU = '5' ORDER BY s.PLSEQ DESC LIMIT 1),
                (SELECT o.PLYAMT FROM F4600 o
                 WHERE o.PLCMCD = :A_PLCMCD AND o.PLBUUT = :A_PLBUUT AND o.PLPOID = :A_PLPOID
                   AND o.PLDATE = :A_PLDATE AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1), 0),
       :A_PLBOYU, CAST(:A_PLKABU AS NUMERIC(19,4)),
       :A_PLMES1, :A_PLMES2, :A_PLMES3, :A_PLMES4, :A_PLMES5, :A_PLMES6, :A_PLMES7, :A_PLMES8, :A_PLMES9,
       :A_PLWORK, :A_PLPGID, CAST(:A_PLJSCK AS NUMERIC(19,4)), CAST(:A_PLJSIK AS NUMERIC(19,4)),
       CAST(:A_PLTBJK AS NUMERIC(19,4)), :A_PLTBCT, CAST(:A_PLNSAM AS NUMERIC(19,4)),
       CAST(:A_PLKUMG AS NUMERIC(19,4)), :A_NOW,
       COALESCE((SELECT SUM(h.SHNAMT) FROM F4100 h
                 WHERE h.SHCMCD = :A_PLCMCD AND h.SHBUUT = :A_PLBUUT AND h.SHPOID = :A_PLPOID
                   AND h.SHDATE = :A_PLDATE), 0) - m.plnamt,
       COALESCE(v.cash, 0) - m.plcash,
       COALESCE(v.cays, 0) - m.plcays,
       COALESCE(v.card, 0) - m.plcard,
       COALESCE(v.toib, 0) - m.pltoib,
       COALESCE(v.sume, 0) - m.plsume,
       COALESCE(v.posa, 0) - m.plposa,
       COALESCE(v.hjep + v.kser + v.hgin, 0) - m.pldamt,
       COALESCE(v.jskm, 0) - m.pljskm,
       COALESCE(v.oksa, 0) - m.ploksa,
       COALESCE(v.whme, 0) - m.plwhme,
       COALESCE(v.preibcash, 0) - m.plkyoi,
       COALESCE(v.misucash, 0) - m.plsuku,
       COALESCE(v.ksun, 0) - m.plksun,
       COALESCE(v.sangcash, 0) - m.plsagu,
       COALESCE(v.ksan, 0) - m.plksan,
       COALESCE(v.sume + v.hjep + v.kser + v.hgin, 0) - m.plchme,
       COALESCE(v.kjub, 0) - m.plkjub,
       COALESCE(v.ccus, 0) - m.plccus,
       COALESCE(v.prereturn, 0) - m.plprereturn,
       CASE WHEN COALESCE(v.ccus, 0) - m.plccus = 0 THEN 0
            ELSE (COALESCE(v.sume, 0) - m.plsume) / (COALESCE(v.ccus, 0) - m.plccus) END,
       COALESCE(e.poch, 0) - m.plpoch,
       COALESCE(e.poib, 0) - m.plpoib,
       COALESCE(e.kyib, 0) - m.plkyib,
       COALESCE(e.kyji, 0) - m.plkyji,
       CAST(COALESCE(v.sume, 0) - m.plsume AS BIGINT) * 10 / 11,
       CAST(COALESCE(v.sume, 0) - m.plsume AS BIGINT) - CAST(COALESCE(v.sume, 0) - m.plsume AS BIGINT) * 10 / 11
FROM (SELECT MAX(s.PLCLED) AS lastend,
           COALESCE(SUM(s.PLCASH), 0) AS plcash,
           COALESCE(SUM(s.PLCAYS), 0) AS plcays,
           COALESCE(SUM(s.PLCARD), 0) AS plcard,
           COALESCE(SUM(s.PLTOIB), 0) AS pltoib,
           COALESCE(SUM(s.PLSUME), 0) AS plsume,
           COALESCE(SUM(s.PLPOSA), 0) AS plposa,
           COALESCE(SUM(s.PLDAMT), 0) AS pldamt,
           COALESCE(SUM(s.PLJSKM), 0) AS pljskm,
           COALESCE(SUM(s.PLOKSA), 0) AS ploksa,
           COALESCE(SUM(s.PLWHME), 0) AS plwhme,
           COALESCE(SUM(s.PLKYOI), 0) AS plkyoi,
           COALESCE(SUM(s.PLSUKU), 0) AS plsuku,
           COALESCE(SUM(s.PLKSUN), 0) AS plksun,
           COALESCE(SUM(s.PLSAGU), 0) AS plsagu,
           COALESCE(SUM(s.PLKSAN), 0) AS plksan,
           COALESCE(SUM(s.PLCHME), 0) AS plchme,
           COALESCE(SUM(s.PLKJUB), 0) AS plkjub,
           COALESCE(SUM(s.PLCCUS), 0) AS plccus,
           COALESCE(SUM(s.PLPRERETURN), 0) AS plprereturn,
           COALESCE(SUM(s.PLPOCH), 0) AS plpoch,
           COALESCE(SUM(s.PLPOIB), 0) AS plpoib,
           COALESCE(SUM(s.PLKYIB), 0) AS plkyib,
           COALESCE(SUM(s.PLKYJI), 0) AS plkyji,
           COALESCE(SUM(s.PLNAMT), 0) AS plnamt
      FROM F4600 s
      WHERE s.PLCMCD = :A_PLCMCD AND s.PLBUUT = :A_PLBUUT AND s.PLPOID = :A_PLPOID
        AND s.PLDATE = :A_PLDATE AND s.PLMAGU = '5') m
LEFT JOIN V_SETTLE_DAY v
    ON v.cmcd = :A_PLCMCD AND v.buut = :A_PLBUUT AND v.poid = :A_PLPOID AND v.sdate = :A_PLDATE
LEFT JOIN (SELECT SUM(CASE WHEN c.DEGUBN = '3' THEN c.DEAMT ELSE 0 END) AS poch,
                  SUM(CASE WHEN c.DEGUBN = '4' THEN c.DEAMT ELSE 0 END) AS poib,
                  SUM(CASE WHEN c.DEGUBN = '1' THEN c.DEAMT ELSE 0 END) AS kyib,
                  SUM(CASE WHEN c.DEGUBN = '2' THEN c.DEAMT ELSE 0 END) AS kyji
           FROM F6200 c
           WHERE c.DECMCD = :A_PLCMCD AND c.DEBUUT = :A_PLBUUT AND c.DEPOID = :A_PLPOID
             AND c.DEDATE = :A_PLDATE) e
    ON 1 = 1;

SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU FROM F4600
WHERE PLCMCD = :A_PLCMCD AND PLBUUT = :A_PLBUUT AND PLPOID = :A_PLPOID AND PLDATE = :A_PLDATE
ORDER BY PLSEQ DESC
LIMIT 1;
