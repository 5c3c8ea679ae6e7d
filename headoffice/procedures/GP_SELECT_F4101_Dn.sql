-- The terminal's sale lines of a date range (A_DATE to A_DATETO,
-- "yyyymmdd"), for the manual download into the terminal's local database.
SELECT *
FROM F4101
WHERE SDCMCD = :A_CMCD AND SDBUUT = :A_BUUT AND SDPOID = :A_POSID
  AND SDDATE >= :A_DATE AND SDDATE <= :A_DATETO
ORDER BY SDDATE, SDNUMB, SDSEQ;
