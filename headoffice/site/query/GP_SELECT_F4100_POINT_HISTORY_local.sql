-- The local twin: a member's point movements in the local copies of the
-- company's sales, newest first: each stored sale of the member that used or
-- earned points, with the store code as its name (CMNAME), the member's name
-- (CUNAME), the points used (SSAMT, its payment rows of kind "005"), earned
-- (SHJPOI) and left after it (SHPJAN).
WITH P AS (
    SELECT H.SHCMCD, H.SHBUUT, H.SHPOID, H.SHDATE, H.SHNUMB, H.SHTIME, H.SHADNB,
           COALESCE(H.SHJPOI, 0) AS SHJPOI, COALESCE(H.SHPJAN, 0) AS SHPJAN,
           COALESCE((SELECT SUM(S.SSAMT) FROM F4102 S
                      WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
                        AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY = '005'), 0) AS SSAMT
      FROM F4100 H
     WHERE H.SHCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND H.SHADNB = CAST(:PRMKEY AS VARCHAR(8))
)
SELECT P.SHBUUT AS CMNAME, P.SHDATE, P.SHTIME,
       COALESCE((SELECT MIN(M.ABNAME) FROM F0100 M WHERE M.ABCMCD = P.SHCMCD AND M.ABADNB = P.SHADNB), '') AS CUNAME,
       P.SSAMT, P.SHJPOI, P.SHPJAN, P.SHBUUT, P.SHPOID, P.SHNUMB
  FROM P
 WHERE P.SSAMT <> 0 OR P.SHJPOI <> 0
 ORDER BY P.SHDATE DESC, P.SHTIME DESC, P.SHNUMB DESC;
