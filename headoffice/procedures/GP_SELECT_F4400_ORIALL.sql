-- The gift certificates, coupons and point lines of a store; with a date
-- (yyyy-mm-dd), only those changed on or after that day.
SELECT * FROM F4400 WHERE TICMCD = :A_CMCD AND TIBUUT = :A_BUUT
   AND (:A_date = '' OR CAST(TILADT AS VARCHAR(30)) >= :A_date)
 ORDER BY TIDATE, TIHATY, TISEQ;
