-- The terminal's line discounts of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4105
WHERE CMCMCD = :A_CMCD AND CMBUUT = :A_BUUT AND CMPOID = :A_POSID
  AND CMDATE >= :A_DATE AND CMDATE <= :A_DATETO
ORDER BY CMDATE, CMNUMB, CMSEQ, CMHPSQ;
