-- The coupons a member holds in the company (A_SCWD1, the member number), from
-- the local copy of F4400: rows tied to a discount pattern (TIHPSQ). Option 3
-- (the coupon screen) lists only the coupons not used yet, any other option
-- all of them; newest first. A_BUUT and A_SCWD2 to A_SCWD4 are accepted and
-- not read: a coupon of any store of the company may be used.
SELECT TIBUUT, TIDATE, TIHATY, TISEQ, TIHPSQ, TIBIGO, TIAMT, TIDCRT, TIBAR, TISTDT, TIEDDT, TIEDFL
  FROM F4400
 WHERE TICMCD = :A_CMCD AND TIADNB = :A_SCWD1 AND COALESCE(TIHPSQ, 0) > 0
   AND (CAST(:A_OPTN AS INTEGER) <> 3 OR COALESCE(TIEDFL, 0) = 0)
 ORDER BY TIDATE DESC, TIBUUT, TIHATY, TISEQ DESC;
