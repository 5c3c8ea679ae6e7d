-- The order-terminal order of the calling store with this barcode.
SELECT OHCMCD AS ohcmcd, OHBUUT AS ohbuut, OHPOID AS ohpoid, OHDATE AS ohdate, OHNUMB AS ohnumb,
       COALESCE(OHADNB, '') AS ohADNB
  FROM F4800
 WHERE OHCMCD = CAST(:a_cmcd AS VARCHAR) AND OHBUUT = CAST(:a_buut AS VARCHAR)
   AND OHBAR = CAST(:a_barcode AS VARCHAR)
 ORDER BY OHDATE DESC, OHNUMB DESC;
