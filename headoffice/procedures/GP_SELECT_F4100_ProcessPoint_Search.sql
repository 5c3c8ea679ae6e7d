-- The manual point screen's lookups. OPTION 1: the member (:Edit4) of any
-- store of the company with the home store, name and point balance.
-- OPTION 0: the receipt of the barcode :edt_Barcode with its member, points
-- and amount (no row when no receipt has it).
SELECT M.ABBUUT, COALESCE(M.ABNAME, '') AS ABNAME, COALESCE(M.ABPJAN, 0) AS ABPJAN,
       '' AS SHADNB, 0 AS SHJPOI, 0 AS SHAMT
  FROM F0100 M
 WHERE CAST(:OPTION AS INTEGER) = 1 AND M.ABCMCD = CAST(:COMPCODE AS VARCHAR(4))
   AND M.ABADNB = CAST(:Edit4 AS VARCHAR(8)) AND COALESCE(M.ABUSFL, 0) <> 1
UNION ALL
SELECT '', '', 0, COALESCE(H.SHADNB, ''), COALESCE(H.SHJPOI, 0), COALESCE(H.SHAMT, 0)
  FROM F4100 H
 WHERE CAST(:OPTION AS INTEGER) = 0 AND H.SHCMCD = CAST(:COMPCODE AS VARCHAR(4))
   AND H.SHYBAR = CAST(:edt_Barcode AS VARCHAR(16))
   AND H.SHNUMB = (SELECT MIN(F.SHNUMB) FROM F4100 F WHERE F.SHCMCD = H.SHCMCD AND F.SHYBAR = H.SHYBAR);
