-- The common codes of one group, in code order.
SELECT CDSSCD, CDNAME FROM F0011
WHERE CDCMCD = :a_cmcd AND CDGUCD = :a_gucd AND COALESCE(CDUSFL, 0) = 0
ORDER BY CDSSCD;
