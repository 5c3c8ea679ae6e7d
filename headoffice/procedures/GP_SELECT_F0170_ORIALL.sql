-- The customer card barcodes of a company; with a date (yyyy-mm-dd), only
-- those changed on or after that day.
SELECT * FROM F0170 WHERE CBCMCD = :A_CMCD
   AND (:A_date = '' OR CAST(CBLADT AS VARCHAR(30)) >= :A_date)
 ORDER BY CBSEQ;
