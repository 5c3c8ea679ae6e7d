-- The reasons of a coupon re-issue: the company's common codes of the group
-- :CDGUCD in use, in code order.
SELECT CDNAME, CDSSCD
  FROM F0011
 WHERE CDCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND CDGUCD = CAST(:CDGUCD AS VARCHAR(3)) AND COALESCE(CDUSFL, 0) <> 1
 ORDER BY CDSSCD;
