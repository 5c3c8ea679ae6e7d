-- The business units (stores) of the company, by code.
SELECT StoreName AS ABSNAM, STBUUT AS ABBUUT
FROM HO_STORE
WHERE STCMCD = :COMPCODE
ORDER BY STBUUT;
