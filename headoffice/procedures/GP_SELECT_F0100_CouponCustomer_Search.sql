-- The member a coupon is re-issued to: name, home store and number of the
-- member :Edit1 of the company.
SELECT COALESCE(ABNAME, '') AS ABNAME, ABBUUT, ABADNB
  FROM F0100
 WHERE ABCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND ABADNB = CAST(:Edit1 AS VARCHAR(8))
   AND COALESCE(ABUSFL, 0) <> 1
 ORDER BY ABBUUT;
