-- The customers' family members of a store; with a date (yyyy-mm-dd), only
-- those changed on or after that day.
SELECT * FROM F0110 WHERE AFCMCD = :A_CMCD AND AFBUUT = :A_BUUT
   AND (:A_date = '' OR CAST(AFLADT AS VARCHAR(30)) >= :A_date)
 ORDER BY AFADNB, AFSEQ;
