-- The local twin: how many of the company's issued member cards (local copy)
-- carry the barcode.
SELECT COUNT(*) AS RESULT
  FROM F0170
 WHERE CBCMCD = CAST(:CBCMCD AS VARCHAR(4)) AND CBBAR = CAST(:CBBAR AS VARCHAR(30));
