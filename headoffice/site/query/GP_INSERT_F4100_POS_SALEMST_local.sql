-- Local twin of GP_INSERT_F4100_POS_SALEMST.
-- The header of a sale stored row by row. SEQ 0: a new sale, numbered after
-- the terminal's last offline one of the date (offline sales are numbered
-- from 5001, apart from the head office's numbers), with a new receipt barcode (store,
-- terminal, date without the century, number in four digits). SEQ above 0:
-- the stored sale of that number is written again; its barcode stays (a
-- missing one is made). OPTION is accepted and not used. Answers the sale's
-- SQNO and BARCODE.
INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHYBAR,
    SHPNTY, SHWEAT, SHJUMU, SHGAMT, SHTAX, SHAMT, SHKAMT, SHBAMT, SHDAMT, SHSAMT, SHCUAT, SHPERC,
    SHBONG, SHBMNY, SHKSRM, SHNAMT, SHADNB, SHTXGU, SHGOTY, SHGOAG, SHJPOI, SHPJAN, SHSJAN, SHMJAN,
    SHFLR, SHTANB, SHFCNT, SHMCNT, SHCCNT, SHENDT, SHENTM, SHTODT, SHTOTM, SHMEBUUT, SHMEPOID,
    SHMEDATE, SHMENUMB, SHWORK, SHPGID, SHLADT)
VALUES (:SHCMCD, :SHBUUT, :SHPOID, :SHDATE,
    CASE WHEN COALESCE(:SEQ, 0) > 0 THEN :SEQ
         ELSE (SELECT COALESCE(MAX(n.SHNUMB) + 1, 5001) FROM F4100 n
               WHERE n.SHCMCD = :SHCMCD AND n.SHBUUT = :SHBUUT AND n.SHPOID = :SHPOID AND n.SHDATE = :SHDATE
                 AND n.SHNUMB >= 5001) END,
    SUBSTR(:SHDATE, 1, 4), SUBSTR(:SHDATE, 1, 6), :SHTOTM,
    :SHBUUT || :SHPOID || SUBSTR(:SHDATE, 3, 6) || SUBSTR(CAST(10000 +
        CASE WHEN COALESCE(:SEQ, 0) > 0 THEN :SEQ
             ELSE (SELECT COALESCE(MAX(n.SHNUMB) + 1, 5001) FROM F4100 n
                   WHERE n.SHCMCD = :SHCMCD AND n.SHBUUT = :SHBUUT AND n.SHPOID = :SHPOID
                     AND n.SHDATE = :SHDATE AND n.SHNUMB >= 5001) END AS VARCHAR(5)), 2, 4),
    :SHPNTY, :SHWEAT, :SHJUMU, :SHGAMT, :SHTAX, :SHAMT, :SHKAMT, :SHBAMT, :SHDAMT, :SHSAMT, :SHCUAT, :SHPERC,
    :SHBONG, :SHBMNY, :SHKSRM, :SHNAMT, :SHADNB, :SHTXGU, :SHGOTY, :SHGOAG, :SHJPOI, :SHPJAN, :SHSJAN, :SHMJAN,
    :SHFLR, :SHTANB, :SHFCNT, :SHMCNT, :SHCCNT, :SHENDT, :SHENTM, :SHTODT, :SHTOTM, :SHMEBUUT, :SHMEPOID,
    :SHMEDATE, :SHMENUMB, :SHWORK, :SHPGID, CURRENT_TIMESTAMP)
ON CONFLICT (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) DO UPDATE SET
    SHYBAR = COALESCE(NULLIF(F4100.SHYBAR, ''), excluded.SHYBAR),
    SHTIME = excluded.SHTIME, SHPNTY = excluded.SHPNTY, SHWEAT = excluded.SHWEAT, SHJUMU = excluded.SHJUMU,
    SHGAMT = excluded.SHGAMT, SHTAX = excluded.SHTAX, SHAMT = excluded.SHAMT, SHKAMT = excluded.SHKAMT,
    SHBAMT = excluded.SHBAMT, SHDAMT = excluded.SHDAMT, SHSAMT = excluded.SHSAMT, SHCUAT = excluded.SHCUAT,
    SHPERC = excluded.SHPERC, SHBONG = excluded.SHBONG, SHBMNY = excluded.SHBMNY, SHKSRM = excluded.SHKSRM,
    SHNAMT = excluded.SHNAMT, SHADNB = excluded.SHADNB, SHTXGU = excluded.SHTXGU, SHGOTY = excluded.SHGOTY,
    SHGOAG = excluded.SHGOAG, SHJPOI = excluded.SHJPOI, SHPJAN = excluded.SHPJAN, SHSJAN = excluded.SHSJAN,
    SHMJAN = excluded.SHMJAN, SHFLR = excluded.SHFLR, SHTANB = excluded.SHTANB, SHFCNT = excluded.SHFCNT,
    SHMCNT = excluded.SHMCNT, SHCCNT = excluded.SHCCNT, SHENDT = excluded.SHENDT, SHENTM = excluded.SHENTM,
    SHTODT = excluded.SHTODT, SHTOTM = excluded.SHTOTM, SHMEBUUT = excluded.SHMEBUUT,
    SHMEPOID = excluded.SHMEPOID, SHMEDATE = excluded.SHMEDATE, SHMENUMB = excluded.SHMENUMB,
    SHWORK = excluded.SHWORK, SHPGID = excluded.SHPGID, SHLADT = excluded.SHLADT;

SELECT SHNUMB AS SQNO, SHYBAR AS BARCODE
FROM F4100
WHERE SHCMCD = :SHCMCD AND SHBUUT = :SHBUUT AND SHPOID = :SHPOID AND SHDATE = :SHDATE
  AND SHNUMB = CASE WHEN COALESCE(:SEQ, 0) > 0 THEN :SEQ
                    ELSE (SELECT MAX(n.SHNUMB) FROM F4100 n
                          WHERE n.SHCMCD = :SHCMCD AND n.SHBUUT = :SHBUUT AND n.SHPOID = :SHPOID
                            AND n.SHDATE = :SHDATE) END;
