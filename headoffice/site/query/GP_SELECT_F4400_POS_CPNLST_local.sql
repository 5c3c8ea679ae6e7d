-- The coupon rows a stored sale used or sold: its discount patterns and
-- coupons (DPBIGO the pattern's text, TIMESU the count, DC_TOTAL the amount)
-- and the gift certificates sold with it (TIHATY "004": TIBAR, TIAMT;
-- cnt_giftcard 1 on such a row, TIEDFL set once the certificate was used).
SELECT TIHATY, TISEQ, TIBUUT, TIDATE, TIHPSQ, TIDCRT, TIEDFL, TIADNB,
       COALESCE(TIBIGO, '') AS DPBIGO, COALESCE(TIMESU, 0) AS TIMESU, COALESCE(TIAMT, 0) AS DC_TOTAL,
       COALESCE(TIBAR, '') AS TIBAR, COALESCE(TIAMT, 0) AS TIAMT,
       CASE WHEN TIHATY = '004' THEN 1 ELSE 0 END AS cnt_giftcard
  FROM F4400
 WHERE TICMCD = :TICMCD AND TIMEBUUT = :TIMEBUUT AND TIPOID = :TIPOID AND TIMEDATE = :TIMEDATE
   AND TIMENUMB = CAST(:TIMENUMB AS INTEGER)
 ORDER BY TIHATY, TIDATE, TISEQ;
