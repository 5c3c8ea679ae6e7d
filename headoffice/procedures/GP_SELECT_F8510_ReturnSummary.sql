-- The lines of one sale kind (a_gubun: 010 returns, 005 tasting, 003 gifts,
-- 004 waste) over a date range, summed into one row.
SELECT COALESCE(SUM(d.SDQTY), 0) AS s3qty,
       COALESCE(SUM(COALESCE(d.SDAMT, 0) + COALESCE(d.SDDAMT, 0) + COALESCE(d.SDSAMT, 0) + COALESCE(d.SDCUAT, 0)), 0)
           AS tot_mechul,
       COALESCE(SUM(d.SDAMT), 0) AS s3amt, COALESCE(SUM(d.SDDAMT), 0) AS s3damt,
       COALESCE(SUM(d.SDSAMT), 0) AS s3samt, COALESCE(SUM(d.SDCUAT), 0) AS s3cuat
FROM F4101 d
JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
            AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
WHERE d.SDCMCD = :a_cmcd AND d.SDBUUT = :a_buut AND d.SDDATE BETWEEN :a_stdt AND :a_eddt AND h.SHPNTY = :a_gubun;
