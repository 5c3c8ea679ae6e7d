-- The number of coupons issued over a date range, by issue reason (a_basa)
-- and completion (a_edfl "0" open, "1" used); an empty filter takes all.
SELECT CAST(:a_cmcd AS VARCHAR(4)) AS cmcd, CAST(:a_buut AS VARCHAR(4)) AS buut,
       COALESCE((SELECT MAX(s.StoreName) FROM HO_STORE s WHERE s.STCMCD = :a_cmcd AND s.STBUUT = :a_buut), '') AS buut_name,
       COALESCE(SUM(COALESCE(NULLIF(c.TIMESU, 0), 1)), 0) AS mesu
FROM F4400 c
WHERE c.TICMCD = :a_cmcd AND c.TIBUUT = :a_buut AND c.TIDATE BETWEEN :a_stdt AND :a_eddt
  AND (COALESCE(:a_basa, '') = '' OR c.TIBASA = :a_basa)
  AND (COALESCE(:a_edfl, '') = '' OR CAST(COALESCE(c.TIEDFL, 0) AS VARCHAR(1)) = :a_edfl);
