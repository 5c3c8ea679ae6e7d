-- Local twin of GP_UPSERT_F4400_POS_COUPON.
-- A discount pattern or coupon applied to a sale. A coupon issued before
-- (TIHATY and TISEQ given) is marked by the sale that used it (TIEDFL 1) or
-- that returned it (TIEDFL 0), its issued values kept; any other pattern gets
-- a row of its own, numbered after the last of its store, date and kind.
-- TIOPTN is accepted and not stored.
INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIBASA, TIFOFL, TICHDATE, TIIBDATE,
    TIADNB, TIAMT, TIDCRT, TIMESU, TIRESA, TISUNG, TISTDT, TIEDDT, TIBIGO, TIEDFL, TIYBAR, TIHPSQ,
    TIMEBUUT, TIPOID, TIMEDATE, TIMENUMB, TICHDA, TINPOI, TIWORK, TIPGID, TILADT)
VALUES (:TICMCD, :TIBUUT, :TIDATE, COALESCE(:TIHATY, ''),
    CASE WHEN COALESCE(:TIHATY, '') <> '' AND COALESCE(:TISEQ, 0) > 0 THEN :TISEQ
         ELSE (SELECT COALESCE(MAX(c.TISEQ), 0) + 1 FROM F4400 c
               WHERE c.TICMCD = :TICMCD AND c.TIBUUT = :TIBUUT AND c.TIDATE = :TIDATE
                 AND c.TIHATY = COALESCE(:TIHATY, '')) END,
    :TIBAR, :TIBASA, :TIFOFL, :TICHDATE, :TIIBDATE, :TIADNB, :TIAMT, :TIDCRT, :TIMESU, :TIRESA, :TISUNG,
    :TISTDT, :TIEDDT, :TIBIGO, :TIEDFL, :TIYBAR, :TIHPSQ, :TIMEBUUT, :TIPOID, :TIMEDATE, :TIMENUMB,
    :TICHDA, :TINPOI, :TIWORK, :TIPGID, CURRENT_TIMESTAMP)
ON CONFLICT (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ) DO UPDATE SET
    TIEDFL = excluded.TIEDFL, TIYBAR = excluded.TIYBAR, TIHPSQ = excluded.TIHPSQ,
    TIMEBUUT = excluded.TIMEBUUT, TIPOID = excluded.TIPOID, TIMEDATE = excluded.TIMEDATE,
    TIMENUMB = excluded.TIMENUMB, TICHDA = excluded.TICHDA, TIWORK = excluded.TIWORK,
    TIPGID = excluded.TIPGID, TILADT = excluded.TILADT;
