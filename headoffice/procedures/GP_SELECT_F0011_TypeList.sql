-- The job types of the company's staff (common codes of group '31'), by code;
-- codes out of use are left out.
SELECT CDNAME, CDSSCD
FROM F0011
WHERE CDCMCD = :COMPCODE AND CDGUCD = '31' AND COALESCE(CDUSFL, 0) <> 1
ORDER BY CDSSCD;
