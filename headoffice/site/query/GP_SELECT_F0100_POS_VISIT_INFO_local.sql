-- The local twin: a member's visit figures over the local copies of the
-- member's stored sales in the company: the amount bought (SHAMT), the number
-- of purchases (SHLACT), the business date of the last one (SHTODT,
-- "yyyymmdd") and the coupons held and not yet used (CPNQTY: event coupons
-- and the member's coupons of a discount pattern, as the coupon screen lists
-- them). No row for a member without a stored sale.
SELECT COALESCE(SUM(H.SHAMT), 0) AS SHAMT, COUNT(*) AS SHLACT, MAX(H.SHDATE) AS SHTODT,
       (SELECT COUNT(*) FROM F4400 T
         WHERE T.TICMCD = CAST(:CMCD AS VARCHAR(4)) AND T.TIADNB = CAST(:ADNB AS VARCHAR(8))
           AND (T.TIHATY = '005' OR COALESCE(T.TIHPSQ, 0) > 0) AND COALESCE(T.TIEDFL, 0) = 0) AS CPNQTY
  FROM F4100 H
 WHERE H.SHCMCD = CAST(:CMCD AS VARCHAR(4)) AND H.SHADNB = CAST(:ADNB AS VARCHAR(8))
 GROUP BY H.SHADNB;
