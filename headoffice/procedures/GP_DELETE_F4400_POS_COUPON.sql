-- Forced use of a member's coupon: the coupon row (by its key) is marked used
-- with the writer and program; a coupon used already stays as it is.
UPDATE F4400
   SET TIEDFL = 1, TIWORK = CAST(:WORK AS VARCHAR(8)),
       TIPGID = CAST(:PGID AS VARCHAR(40)), TILADT = CURRENT_TIMESTAMP
 WHERE TICMCD = CAST(:TICMCD AS VARCHAR(4)) AND TIBUUT = CAST(:TIBUUT AS VARCHAR(4))
   AND TIDATE = CAST(:TIDATE AS VARCHAR(8)) AND TIHATY = CAST(:TIHATY AS VARCHAR(3))
   AND TISEQ = CAST(:TISEQ AS INTEGER) AND COALESCE(TIEDFL, 0) = 0;
