-- The number of a terminal's last sale of a business date (yyyymmdd) in the
-- local sale table, for reprinting its receipt; 0 when there is none.
SELECT COALESCE(MAX(SHNUMB), 0) AS shnumb FROM F4100
 WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT AND SHPOID = :A_POID AND SHDATE = :A_DATE;
