-- The gift-certificate barcode ranges of a company; with a date (yyyy-mm-dd),
-- only those changed on or after that day.
SELECT * FROM F0180 WHERE F0180CMCD = :A_CMCD
   AND (:A_date = '' OR CAST(F0180LADT AS VARCHAR(30)) >= :A_date)
 ORDER BY F0180FAMT, F0180SEQ;
