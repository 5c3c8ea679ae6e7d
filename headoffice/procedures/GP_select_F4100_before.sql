-- The number of a terminal's last sale of a business date (yyyymmdd), for
-- reprinting its receipt; 0 when the terminal has sold nothing that day.
SELECT COALESCE(MAX(SHNUMB), 0) AS shnumb FROM F4100
 WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT AND SHPOID = :A_POID AND SHDATE = :A_DATE;
