-- Lines taken back after their kitchen ticket went out, over a date range:
-- the till keeps such a line on the bill with its quantity negated and
-- stores it with the sale, marked SDOCFL. A return's copy of a sale's lines
-- (any kind of return: it points back at its sale) is not a second
-- cancellation. CUBAN the kind, canqty and qty the quantity taken back,
-- SDLADT when the line was stored.
SELECT COALESCE(i.IMNAME, d.SDITNB) AS itnb_name, d.SDITNB AS itnb, '취소' AS CUBAN,
       ABS(COALESCE(d.SDQTY, 0)) AS canqty, ABS(COALESCE(d.SDQTY, 0)) AS qty, d.SDLADT AS SDLADT, d.SDPOID AS poid
FROM F4101 d
JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
            AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
LEFT JOIN F0200 i ON i.IMCMCD = d.SDCMCD AND i.IMBUUT = d.SDBUUT AND i.IMITNB = d.SDITNB
WHERE d.SDCMCD = :a_cmcd AND d.SDBUUT = :a_buut AND d.SDDATE BETWEEN :a_stdt AND :a_eddt
  AND COALESCE(d.SDOCFL, 0) <> 0
  AND COALESCE(h.SHPNTY, '') NOT IN ('010', '011') AND COALESCE(h.SHMEDATE, '') = ''   -- not a return
  AND (COALESCE(:a_poid, '') = '' OR d.SDPOID = :a_poid)
  AND (COALESCE(:a_itnb, '') = '' OR d.SDITNB = :a_itnb)
ORDER BY d.SDLADT, d.SDPOID, d.SDNUMB, d.SDSEQ;
