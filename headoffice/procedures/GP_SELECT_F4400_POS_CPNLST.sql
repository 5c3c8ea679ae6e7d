-- The coupon rows a stored sale used or sold, as its receipt printed them:
-- its discount patterns and coupons (DPBIGO the pattern's text, TIMESU the
-- count, DC_TOTAL the discount the sale gave) and the gift certificates sold
-- with it (TIHATY "004": TIBAR, TIAMT; cnt_giftcard 1 on such a row, TIEDFL
-- set once the certificate was used).
-- A pattern's own row (no TIHATY) stored what the sale gave: a rate's
-- discount, an amount per unit. A coupon issued before keeps its issued text
-- and value (a rate coupon's TIAMT is 0), so its text is the pattern's and a
-- rate's discount is the sale's line shares of that pattern (F4105; negative
-- pattern number on a return) less what its own rows of the pattern gave.
SELECT c.TIHATY, c.TISEQ, c.TIBUUT, c.TIDATE, c.TIHPSQ, c.TIDCRT, c.TIEDFL, c.TIADNB,
       CASE WHEN c.TIHATY IN ('', '004') THEN COALESCE(c.TIBIGO, '')
            ELSE COALESCE((SELECT p.DPBIGO FROM F0250 p
                            WHERE p.DPCMCD = c.TICMCD AND p.DPBUUT = c.TIMEBUUT AND p.DPSEQ = c.TIHPSQ),
                          c.TIBIGO, '') END AS DPBIGO,
       COALESCE(c.TIMESU, 0) AS TIMESU,
       CASE WHEN c.TIHATY = '004' THEN COALESCE(c.TIAMT, 0)
            WHEN COALESCE(c.TIDCRT, 0) = 0 THEN COALESCE(c.TIAMT, 0) * COALESCE(c.TIMESU, 1)
            WHEN c.TIHATY = '' THEN COALESCE(c.TIAMT, 0)
            ELSE COALESCE((SELECT ABS(SUM(s.CMCUAT)) FROM F4105 s
                            WHERE s.CMCMCD = c.TICMCD AND s.CMBUUT = c.TIMEBUUT AND s.CMPOID = c.TIPOID
                              AND s.CMDATE = c.TIMEDATE AND s.CMNUMB = c.TIMENUMB
                              AND s.CMHPSQ IN (c.TIHPSQ, -c.TIHPSQ)), 0)
                 - COALESCE((SELECT SUM(o.TIAMT) FROM F4400 o
                              WHERE o.TICMCD = c.TICMCD AND o.TIMEBUUT = c.TIMEBUUT AND o.TIPOID = c.TIPOID
                                AND o.TIMEDATE = c.TIMEDATE AND o.TIMENUMB = c.TIMENUMB
                                AND o.TIHATY = '' AND o.TIHPSQ = c.TIHPSQ), 0) END AS DC_TOTAL,
       COALESCE(c.TIBAR, '') AS TIBAR, COALESCE(c.TIAMT, 0) AS TIAMT,
       CASE WHEN c.TIHATY = '004' THEN 1 ELSE 0 END AS cnt_giftcard
  FROM F4400 c
 WHERE c.TICMCD = :TICMCD AND c.TIMEBUUT = :TIMEBUUT AND c.TIPOID = :TIPOID AND c.TIMEDATE = :TIMEDATE
   AND c.TIMENUMB = CAST(:TIMENUMB AS INTEGER)
 ORDER BY c.TIHATY, c.TIDATE, c.TISEQ;
