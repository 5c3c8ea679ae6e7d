-- The face amount of the company's certificate range holding a barcode
-- (12 digits, compared as text of equal width).
SELECT F0180FAMT AS f0180famt
  FROM F0180
 WHERE F0180CMCD = CAST(:A_CMCD AS VARCHAR)
   AND LENGTH(CAST(:a_barcode AS VARCHAR)) = 12
   AND CAST(:a_barcode AS VARCHAR) BETWEEN F0180STBAR AND F0180EDBAR
 ORDER BY F0180FAMT, F0180SEQ;
