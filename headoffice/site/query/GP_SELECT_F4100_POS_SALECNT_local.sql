-- How many sales a terminal recorded on a business date (yyyymmdd).
SELECT COUNT(*) AS SALECOUNT FROM F4100
 WHERE SHCMCD = :SHCMCD AND SHBUUT = :SHBUUT AND SHPOID = :SHPOID AND SHDATE = :SHLADT;
