-- An issued gift certificate or coupon of the company by its 12-character
-- barcode: validity (TISTDT, TIEDDT), used flag, face value and barcode.
SELECT TISTDT, TIEDDT, COALESCE(TIEDFL, 0) AS TIEDFL, COALESCE(TIAMT, 0) AS tiamt, TIBAR AS tibar
  FROM F4400
 WHERE TICMCD = :A_CMCD AND SUBSTR(TIBAR, 1, 12) = SUBSTR(:a_barcode, 1, 12)
 ORDER BY TIDATE DESC, TISEQ DESC;
