-- The terminal's unsettled business days before A_PLDATE (as
-- GP_Select_SettleCloseCHK_local finds them) with their payments: the number
-- of sales paid in cash ("001", "002") and the cash kept (change rows "016"
-- carry their own sign), the number of card sales ("003") and their amount,
-- and the sum of all payment rows of the day. Oldest day first.
SELECT d.PLDATE AS DATE,
       (SELECT COUNT(DISTINCT p.SSNUMB) FROM F4102 p
        WHERE p.SSCMCD = d.PLCMCD AND p.SSBUUT = d.PLBUUT AND p.SSPOID = d.PLPOID
          AND p.SSDATE = d.PLDATE AND p.SSKYTY IN ('001', '002')) AS CASH_CNT,
       (SELECT COALESCE(SUM(p.SSAMT), 0) FROM F4102 p
        WHERE p.SSCMCD = d.PLCMCD AND p.SSBUUT = d.PLBUUT AND p.SSPOID = d.PLPOID
          AND p.SSDATE = d.PLDATE AND p.SSKYTY IN ('001', '002', '016')) AS CASH,
       (SELECT COUNT(DISTINCT p.SSNUMB) FROM F4102 p
        WHERE p.SSCMCD = d.PLCMCD AND p.SSBUUT = d.PLBUUT AND p.SSPOID = d.PLPOID
          AND p.SSDATE = d.PLDATE AND p.SSKYTY = '003') AS CARD_CNT,
       (SELECT COALESCE(SUM(p.SSAMT), 0) FROM F4102 p
        WHERE p.SSCMCD = d.PLCMCD AND p.SSBUUT = d.PLBUUT AND p.SSPOID = d.PLPOID
          AND p.SSDATE = d.PLDATE AND p.SSKYTY = '003') AS CARD,
       (SELECT COALESCE(SUM(p.SSAMT), 0) FROM F4102 p
        WHERE p.SSCMCD = d.PLCMCD AND p.SSBUUT = d.PLBUUT AND p.SSPOID = d.PLPOID
          AND p.SSDATE = d.PLDATE) AS SUMAMT
FROM F4600 d
WHERE d.PLCMCD = :A_CMCD AND d.PLBUUT = :A_BUUT AND d.PLPOID = :A_POID
  AND d.PLDATE < :A_PLDATE
  AND d.PLMAGU IN ('1', '3')
  AND d.PLSEQ = (SELECT MAX(s.PLSEQ) FROM F4600 s
                 WHERE s.PLCMCD = d.PLCMCD AND s.PLBUUT = d.PLBUUT AND s.PLPOID = d.PLPOID
                   AND s.PLDATE = d.PLDATE AND s.PLMAGU IN ('1', '2', '3', '4'))
ORDER BY d.PLDATE;
