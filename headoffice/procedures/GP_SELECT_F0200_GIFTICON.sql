-- The store's item with a barcode, for a mobile coupon that names it.
SELECT IMITNB, IMNAME, IMPRC1
  FROM F0200
 WHERE IMCMCD = CAST(:a_cmcd AS VARCHAR) AND IMBUUT = CAST(:a_buut AS VARCHAR)
   AND IMBAR = CAST(:a_itnb AS VARCHAR)
 ORDER BY IMITNB;
