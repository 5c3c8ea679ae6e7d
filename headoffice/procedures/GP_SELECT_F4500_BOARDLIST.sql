-- The head office's notices for a store, newest first: the whole board when
-- A_NUMB is empty, else that one notice. s_buut_name names the writing
-- store, "본사" for a notice to every store. A_RCNT (the screen's page size)
-- leaves the rows as they are: the screen pages them itself.
SELECT N.FBNUMB, N.FBTITL, COALESCE(S.StoreName, '본사') AS s_buut_name, N.FBDATE,
       COALESCE(N.FBROUTE, '') AS FBROUTE, COALESCE(N.FBCONT, '') AS FBCONT
FROM F4500 N
LEFT JOIN HO_STORE S ON S.STCMCD = N.FBCMCD AND S.STBUUT = N.FBBUUT
WHERE N.FBCMCD = :A_CMCD AND (N.FBBUUT = :A_BUUT OR N.FBBUUT = '0000')
  AND (COALESCE(CAST(:A_NUMB AS VARCHAR(500)), '') = ''
       OR CAST(N.FBNUMB AS VARCHAR(20)) = CAST(:A_NUMB AS VARCHAR(500)))
ORDER BY N.FBNUMB DESC;
