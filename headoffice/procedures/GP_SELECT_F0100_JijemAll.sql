-- The stores of the company.
SELECT STBUUT AS buut, StoreName AS buut_name
FROM HO_STORE
WHERE STCMCD = :A_CMCD
ORDER BY STBUUT;
