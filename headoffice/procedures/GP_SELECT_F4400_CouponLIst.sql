-- The coupons issued over a date range, one row each, with the filters of
-- the coupon summary.
SELECT c.TICMCD AS cmcd, c.TIBUUT AS buut, '' AS buut_name,
       SUBSTR(c.TIDATE, 1, 4) || '-' || SUBSTR(c.TIDATE, 5, 2) || '-' || SUBSTR(c.TIDATE, 7, 2) AS nalja,
       c.TIAMT AS amt, c.TIDCRT AS dcrt, COALESCE(NULLIF(c.TIMESU, 0), 1) AS mesu,
       COALESCE(m.ABSNAM, '') AS adnb_name,
       COALESCE((SELECT b.CDNAME FROM F0011 b WHERE b.CDCMCD = c.TICMCD AND b.CDGUCD = '46' AND b.CDSSCD = c.TIBASA), '')
           AS basa_name,
       COALESCE((SELECT r.CDNAME FROM F0011 r WHERE r.CDCMCD = c.TICMCD AND r.CDGUCD = '57' AND r.CDSSCD = c.TIRESA), '')
           AS resa_name,
       COALESCE((SELECT MAX(p.DPBIGO) FROM F0250 p WHERE p.DPCMCD = c.TICMCD AND p.DPSEQ = c.TIHPSQ), '') AS discount_name,
       CASE WHEN COALESCE(c.TIFOFL, 0) = 1 THEN 'Y' ELSE 'N' END AS folf,
       CASE WHEN COALESCE(c.TIEDFL, 0) = 1 THEN '완료' ELSE '진행' END AS edfl
FROM F4400 c
LEFT JOIN F0100 m ON m.ABCMCD = c.TICMCD AND m.ABBUUT = c.TIBUUT AND m.ABADNB = c.TIADNB
WHERE c.TICMCD = :a_cmcd AND c.TIBUUT = :a_buut AND c.TIDATE BETWEEN :a_stdt AND :a_eddt
  AND (COALESCE(:a_basa, '') = '' OR c.TIBASA = :a_basa)
  AND (COALESCE(:a_edfl, '') = '' OR CAST(COALESCE(c.TIEDFL, 0) AS VARCHAR(1)) = :a_edfl)
ORDER BY c.TIDATE, c.TISEQ;
