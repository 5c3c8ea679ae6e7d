-- The groups of a stock count: large sale classes (A_DJGU "1"), large
-- production classes ("3") or order patterns ("9"); gubun is the grouping.
SELECT g.GKGKID AS gkid, MAX(g.GKNAME) AS gkid_name, CAST(:A_DJGU AS VARCHAR(1)) AS gubun, MIN(g.GKSEQ) AS seq
FROM F0060 g
WHERE g.GKCMCD = :A_CMCD AND g.GKBUUT = :A_BUUT AND COALESCE(g.GKUSFL, 0) = 0 AND g.GKDJGU = '0' AND :A_DJGU = '1'
GROUP BY g.GKGKID
UNION ALL
SELECT c.PCGKID, c.PCNAME, '3', c.PCSEQ
FROM F3220 c
WHERE c.PCCMCD = :A_CMCD AND c.PCBUUT = :A_BUUT AND c.PCMKID = '' AND :A_DJGU = '3'
UNION ALL
SELECT p.PTCODE, p.PTNAME, '9', p.PTSEQ
FROM F3290 p
WHERE p.PTCMCD = :A_CMCD AND p.PTBUUT = :A_BUUT AND :A_DJGU = '9'
ORDER BY 4, 1;
