-- The company's gift-certificate sales windows (barcode ranges by face amount).
SELECT F0180CMCD, F0180FAMT, F0180SEQ, F0180STBAR, F0180EDBAR
  FROM F0180
 WHERE F0180CMCD = :A_CMCD
 ORDER BY F0180FAMT, F0180SEQ;
