-- The store's delivery staff (F0100 rows of kind '3' in use) of one job type
-- (ABJIKJ); '000', '00000' or an empty code lists every job type. SEQ1
-- numbers the rows 1, 2, 3 ... in list order (by staff number): the dispatch
-- window pages by it. Staff carry their name as the trading name so that a
-- member search by name does not offer them.
SELECT ROW_NUMBER() OVER (ORDER BY ABADNB) AS SEQ1,
       COALESCE(NULLIF(ABNAME, ''), ABSNAM, '') AS NAME, ABADNB AS adnb
FROM F0100
WHERE ABCMCD = :COMPCODE AND ABBUUT = :STORECODE AND ABADTY = '3' AND COALESCE(ABUSFL, 0) <> 1
  AND (COALESCE(CAST(:SSCD AS VARCHAR(5)), '') IN ('', '000', '00000') OR ABJIKJ = CAST(:SSCD AS VARCHAR(5)))
ORDER BY ABADNB;
