-- Lines cancelled after their kitchen ticket went out, over a date range:
-- CUBAN the kind, canqty and qty the quantity, SDLADT the time.
SELECT COALESCE(i.IMNAME, c.KCITNB) AS itnb_name, c.KCITNB AS itnb, c.KCGUBN AS CUBAN,
       c.KCQTY AS canqty, c.KCQTY AS qty, c.KCLADT AS SDLADT, c.KCPOID AS poid
FROM F4107 c
LEFT JOIN F0200 i ON i.IMCMCD = c.KCCMCD AND i.IMBUUT = c.KCBUUT AND i.IMITNB = c.KCITNB
WHERE c.KCCMCD = :a_cmcd AND c.KCBUUT = :a_buut AND c.KCDATE BETWEEN :a_stdt AND :a_eddt
  AND (COALESCE(:a_poid, '') = '' OR c.KCPOID = :a_poid)
  AND (COALESCE(:a_itnb, '') = '' OR c.KCITNB = :a_itnb)
ORDER BY c.KCLADT, c.KCPOID, c.KCSEQ;
