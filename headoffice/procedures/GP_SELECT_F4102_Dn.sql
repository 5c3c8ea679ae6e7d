-- The terminal's payment rows of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4102
WHERE SSCMCD = :A_CMCD AND SSBUUT = :A_BUUT AND SSPOID = :A_POSID
  AND SSDATE >= :A_DATE AND SSDATE <= :A_DATETO
ORDER BY SSDATE, SSNUMB, SSSEQ;
