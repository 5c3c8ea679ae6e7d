-- The local twin of the member grade reads, on the local copies. OPTION 0: the member (:Edit2, any store
-- of the company) with its name and the name of its grade. OPTION 1: the
-- company's grades (common codes of group '16' in use) in code order.
SELECT COALESCE(M.ABNAME, '') AS ABNAME, COALESCE(C.CDNAME, '') AS CDNAME, COALESCE(M.ABGRAD, '') AS CDSSCD
  FROM F0100 M
  LEFT JOIN F0011 C ON C.CDCMCD = M.ABCMCD AND C.CDGUCD = '16' AND C.CDSSCD = M.ABGRAD
 WHERE CAST(:OPTION AS INTEGER) = 0 AND M.ABCMCD = CAST(:COMPCODE AS VARCHAR(4))
   AND M.ABADNB = CAST(:Edit2 AS VARCHAR(8)) AND COALESCE(M.ABUSFL, 0) <> 1
UNION ALL
SELECT '', G.CDNAME, G.CDSSCD
  FROM F0011 G
 WHERE CAST(:OPTION AS INTEGER) = 1 AND G.CDCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND G.CDGUCD = '16'
   AND COALESCE(G.CDUSFL, 0) <> 1
 ORDER BY 3;
