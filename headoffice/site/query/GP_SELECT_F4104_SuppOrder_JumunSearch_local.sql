-- The store's pickup and delivery orders (sales of type '006', or '001' once
-- delivered paid, with an order header of kind '1' delivery or '2' store
-- visit), not cancelled, whose order number, receipt barcode, orderer or
-- phone holds the search word (every order when it is empty). SETTED_AMT is
-- what was paid on the sale (counted payment rows, the order deposits
-- '998'/'999' left out); SDMCDT the delivery time as text, '1900-01-01
-- 00:00:00' while not delivered. The word is matched as text: a LIKE
-- pattern is escaped.
WITH W AS (
    SELECT CAST(:COMPCODE AS VARCHAR(4)) AS CMCD, CAST(:STORECODE AS VARCHAR(4)) AS BUUT,
           COALESCE(CAST(:edt_Deliveredsearch AS VARCHAR(200)), '') AS WD,
           REPLACE(REPLACE(REPLACE(COALESCE(CAST(:edt_Deliveredsearch AS VARCHAR(200)), ''), '!', '!!'), '%', '!%'), '_', '!_') AS LK,
           REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(CAST(:edt_Deliveredsearch AS VARCHAR(200)), ''), '-', ''), '!', '!!'), '%', '!%'), '_', '!_') AS PH
)
SELECT S.SHCMCD, S.SHBUUT, S.SHPOID, S.SHDATE, S.SHNUMB, S.SHYBAR, S.SHFLR, S.SHTANB,
       COALESCE(S.SHADNB, '') AS SHADNB, COALESCE(S.SHAMT, 0) AS SHAMT,
       O.OBCMCD, O.OBBUUT, O.OBPOID, O.OBDATE, O.OBNUMB,
       COALESCE(O.OBJUPE, '') AS OBJUPE, COALESCE(O.OBRPER, '') AS OBRPER, COALESCE(O.OBJUMB, '') AS OBJUMB,
       COALESCE(O.OBADDR, '') AS OBADDR, COALESCE(O.OBBIGO, '') AS OBBIGO,
       CASE WHEN LENGTH(COALESCE(O.OBJBDT, '')) = 8
            THEN SUBSTR(O.OBJBDT, 1, 4) || '-' || SUBSTR(O.OBJBDT, 5, 2) || '-' || SUBSTR(O.OBJBDT, 7, 2) ELSE '' END AS OBJBDT,
       CASE WHEN LENGTH(COALESCE(O.OBYEDT, '')) = 8
            THEN SUBSTR(O.OBYEDT, 1, 4) || '-' || SUBSTR(O.OBYEDT, 5, 2) || '-' || SUBSTR(O.OBYEDT, 7, 2) ELSE '' END AS OBYEDT,
       COALESCE(SUBSTR(CAST(O.OBBEDT AS VARCHAR(40)), 1, 19), '1900-01-01 00:00:00') AS SDMCDT,
       COALESCE(COALESCE(NULLIF(E.ABNAME, ''), E.ABSNAM), '') AS ABNAME,
       COALESCE((SELECT SUM(P.SSAMT) FROM F4102 P
                  WHERE P.SSCMCD = S.SHCMCD AND P.SSBUUT = S.SHBUUT AND P.SSPOID = S.SHPOID
                    AND P.SSDATE = S.SHDATE AND P.SSNUMB = S.SHNUMB AND COALESCE(P.SSSIFL, 0) <> 0
                    AND P.SSKYTY NOT IN ('998', '999')), 0) AS SETTED_AMT
  FROM F4100 S
  JOIN W ON S.SHCMCD = W.CMCD
  JOIN F4104 O ON O.OBCMCD = S.SHCMCD AND O.OBBUUT = S.SHBUUT AND O.OBPOID = S.SHPOID
              AND O.OBDATE = S.SHDATE AND O.OBNUMB = S.SHNUMB
  LEFT JOIN F0100 E ON E.ABCMCD = O.OBCMCD AND E.ABBUUT = O.OBBUUT AND E.ABADNB = O.OBBESA
 WHERE (S.SHBUUT = W.BUUT OR O.OBSUJI = W.BUUT)
   AND S.SHPNTY IN ('006', '001') AND O.OBJUGU IN ('1', '2') AND COALESCE(S.SHMENUMB, 0) = 0
   AND NOT EXISTS (SELECT 1 FROM F4100 R
                    WHERE R.SHCMCD = S.SHCMCD AND R.SHMEBUUT = S.SHBUUT AND R.SHMEPOID = S.SHPOID
                      AND R.SHMEDATE = S.SHDATE AND R.SHMENUMB = S.SHNUMB)
   AND (W.WD = ''
        OR CAST(O.OBNUMB AS VARCHAR(12)) = W.WD OR S.SHYBAR = W.WD
        OR O.OBJUPE LIKE '%' || W.LK || '%' ESCAPE '!'
        OR (W.PH <> '' AND REPLACE(COALESCE(O.OBJUMB, ''), '-', '') LIKE '%' || W.PH || '%' ESCAPE '!'))
 ORDER BY O.OBYEDT, O.OBYETM, S.SHDATE, S.SHPOID, S.SHNUMB;
