-- The cash a terminal's drawer should hold now (aResult): the session's float
-- (the latest middle settlement's next float, else the opening float) and the
-- cash taken since (cash sales, cash receipts, prepayments, receivable
-- pay-ins and gift certificates sold for cash, less prepayment refunds, less
-- the middle collections and the expenses paid out, plus the middle deposits
-- and the expense income, less the cash handed back over vouchers and
-- coupons), as the day's takings less what the middle settlements of the
-- date took.
SELECT COALESCE((SELECT s.PLNSAM FROM F4600 s
                 WHERE s.PLCMCD = :A_CMCD AND s.PLBUUT = :A_BUUT AND s.PLPOID = :A_POID
                   AND s.PLDATE = :A_DATE AND s.PLMAGU = '5' ORDER BY s.PLSEQ DESC LIMIT 1),
                (SELECT o.PLYAMT FROM F4600 o
                 WHERE o.PLCMCD = :A_CMCD AND o.PLBUUT = :A_BUUT AND o.PLPOID = :A_POID
                   AND o.PLDATE = :A_DATE AND o.PLMAGU = '1' ORDER BY o.PLSEQ DESC LIMIT 1), 0)
     + COALESCE((SELECT v.cash + v.cays + v.preibcash + v.misucash + v.sangcash - v.prereturn
                 FROM V_SETTLE_DAY v
                 WHERE v.cmcd = :A_CMCD AND v.buut = :A_BUUT AND v.poid = :A_POID AND v.sdate = :A_DATE), 0)
     + COALESCE((SELECT SUM(CASE WHEN e.DEGUBN IN ('1', '4') THEN e.DEAMT ELSE -e.DEAMT END)
                 FROM F6200 e
                 WHERE e.DECMCD = :A_CMCD AND e.DEBUUT = :A_BUUT AND e.DEPOID = :A_POID
                   AND e.DEDATE = :A_DATE AND e.DEGUBN IN ('1', '2', '3', '4')), 0)
     - COALESCE((SELECT SUM(h.SHNAMT) FROM F4100 h
                 WHERE h.SHCMCD = :A_CMCD AND h.SHBUUT = :A_BUUT AND h.SHPOID = :A_POID
                   AND h.SHDATE = :A_DATE), 0)
     - COALESCE((SELECT SUM(COALESCE(s.PLCASH, 0) + COALESCE(s.PLCAYS, 0) + COALESCE(s.PLKYOI, 0)
                            + COALESCE(s.PLSUKU, 0) + COALESCE(s.PLSAGU, 0) - COALESCE(s.PLPRERETURN, 0)
                            + COALESCE(s.PLPOIB, 0) - COALESCE(s.PLPOCH, 0)
                            + COALESCE(s.PLKYIB, 0) - COALESCE(s.PLKYJI, 0) - COALESCE(s.PLNAMT, 0))
                 FROM F4600 s
                 WHERE s.PLCMCD = :A_CMCD AND s.PLBUUT = :A_BUUT AND s.PLPOID = :A_POID
                   AND s.PLDATE = :A_DATE AND s.PLMAGU = '5'), 0) AS aResult;
