-- Addresses of the address book whose address holds the search word
-- :edt_Addresssearch (a district, town, institution or school name); the
-- word is matched as text, never as a pattern. An empty word finds nothing.
-- At most 500 rows, in postal-code order.
WITH W AS (
    SELECT COALESCE(CAST(:edt_Addresssearch AS VARCHAR(100)), '') AS WD,
           REPLACE(REPLACE(REPLACE(COALESCE(CAST(:edt_Addresssearch AS VARCHAR(100)), ''), '!', '!!'), '%', '!%'),
                   '_', '!_') AS LK
)
SELECT A.ZPCODE AS "우편번호", A.ZPADDR
  FROM F0001 A, W
 WHERE TRIM(W.WD) <> ''
   AND A.ZPADDR LIKE '%' || W.LK || '%' ESCAPE '!'
 ORDER BY A.ZPCODE, A.ZPSEQ
 LIMIT 500;
