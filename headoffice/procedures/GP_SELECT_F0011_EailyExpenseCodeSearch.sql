-- Common codes for the expense book: INCODE "20" the payment methods; "902"
-- the accounts, of expenses ("80"), income ("81") and both ("902").
SELECT CDNAME, CDSSCD, CDGUCD
FROM F0011
WHERE CDCMCD = :COMPCODE
  AND (CDGUCD = :INCODE OR (:INCODE = '902' AND CDGUCD IN ('80', '81')))
ORDER BY CDGUCD, CDSSCD;
