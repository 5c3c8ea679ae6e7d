-- The discount patterns of a store; with a date (yyyy-mm-dd), only those
-- changed on or after that day.
SELECT * FROM F0250 WHERE DPCMCD = :A_CMCD AND DPBUUT = :A_BUUT
   AND (:A_date = '' OR CAST(DPLADT AS VARCHAR(30)) >= :A_date)
 ORDER BY DPSEQ;
