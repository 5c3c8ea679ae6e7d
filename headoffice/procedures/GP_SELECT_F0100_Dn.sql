-- The store's customers who joined in a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), by name, for the manual download into the local F0100_NAME.
SELECT ABCMCD, ABBUUT, ABADNB, ABNAME
FROM F0100
WHERE ABCMCD = :A_CMCD AND ABBUUT = :A_BUUT
  AND ABKJDT >= :A_DATE AND ABKJDT <= :A_DATETO
ORDER BY ABADNB;
