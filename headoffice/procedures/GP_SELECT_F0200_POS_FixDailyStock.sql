-- The items of a class (sale classes "1" by IMPGKI/IMPMKI, production classes
-- "3" by IMSDKI/IMSJKI) or of an order pattern ("9", A_GKID the pattern), with
-- their book stock: the stock taken (F3210) less every adjustment stored since.
SELECT ROW_NUMBER() OVER (ORDER BY COALESCE(p.PISEQ, i.IMSEQ), i.IMITNB) AS seq,
       i.IMITNB AS itnb, i.IMNAME AS itnb_name,
       CASE WHEN :A_DJGU = '3' THEN i.IMSDKI ELSE i.IMPGKI END AS gkid,
       CASE WHEN :A_DJGU = '3' THEN i.IMSJKI ELSE i.IMPMKI END AS mkid,
       COALESCE(j.JGSIZE, i.IMSTAN, '') AS size, COALESCE(j.JGUNIT, i.IMEDAN, 'EA') AS unit,
       COALESCE(j.JGQTY, 0) - COALESCE((SELECT SUM(d.DDQTY) FROM F3201 d
                                         WHERE d.DDCMCD = i.IMCMCD AND d.DDBUUT = i.IMBUUT AND d.DDITNB = i.IMITNB), 0)
           AS jangbu_jego
FROM F0200 i
LEFT JOIN F3210 j ON j.JGCMCD = i.IMCMCD AND j.JGBUUT = i.IMBUUT AND j.JGITNB = i.IMITNB
LEFT JOIN F3291 p ON p.PICMCD = i.IMCMCD AND p.PIBUUT = i.IMBUUT AND p.PICODE = :A_GKID AND p.PIITNB = i.IMITNB
WHERE i.IMCMCD = :A_CMCD AND i.IMBUUT = :A_BUUT AND COALESCE(i.IMUSFL, 0) = 0
  AND ((:A_DJGU = '1' AND i.IMPGKI = :A_GKID AND i.IMPMKI = :A_MKID)
    OR (:A_DJGU = '3' AND i.IMSDKI = :A_GKID AND i.IMSJKI = :A_MKID)
    OR (:A_DJGU = '9' AND p.PIITNB IS NOT NULL))
ORDER BY 1;
