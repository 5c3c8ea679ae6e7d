-- A member's point movements in the company, newest first: each stored sale
-- of the member that used or earned points, with the store's name (CMNAME),
-- the member's name (CUNAME), the points used (SSAMT: its payment rows of
-- kind "005" and its lines paid with points) and earned (SHJPOI), and each
-- change made by hand; SHPJAN is what the member held after the movement,
-- counted back from the balance held now, so the newest row shows it.
WITH S AS (
    SELECT H.SHCMCD AS CMCD, H.SHBUUT AS BUUT, H.SHPOID AS POID, H.SHDATE AS DDATE, H.SHTIME AS DTIME,
           H.SHNUMB AS NUMB, 0 AS SRC, COALESCE(H.SHJPOI, 0) AS EARNED,
           COALESCE((SELECT SUM(P.SSAMT) FROM F4102 P
                      WHERE P.SSCMCD = H.SHCMCD AND P.SSBUUT = H.SHBUUT AND P.SSPOID = H.SHPOID
                        AND P.SSDATE = H.SHDATE AND P.SSNUMB = H.SHNUMB AND P.SSKYTY = '005'), 0)
         + COALESCE((SELECT CAST(SUM(D.SDPRC * D.SDQTY) AS INTEGER) FROM F4101 D
                      WHERE D.SDCMCD = H.SHCMCD AND D.SDBUUT = H.SHBUUT AND D.SDPOID = H.SHPOID
                        AND D.SDDATE = H.SHDATE AND D.SDNUMB = H.SHNUMB AND D.SDGUBN = '2'), 0) AS USED
      FROM F4100 H
     WHERE H.SHCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND H.SHADNB = CAST(:PRMKEY AS VARCHAR(8))
    UNION ALL
    -- Points changed by hand without a receipt (a receipt's credit or taking
    -- is its sale's SHJPOI) and the charge of a barcode re-send.
    SELECT T.TICMCD, T.TIBUUT, COALESCE(T.TIPOID, ''), T.TIDATE,
           REPLACE(SUBSTR(CAST(T.TILADT AS VARCHAR(30)), 12, 8), ':', ''), T.TISEQ, 1,
           CASE WHEN T.TINPOI > 0 THEN T.TINPOI ELSE 0 END, CASE WHEN T.TINPOI < 0 THEN -T.TINPOI ELSE 0 END
      FROM F4400 T
     WHERE T.TICMCD = CAST(:COMPCODE AS VARCHAR(4)) AND T.TIADNB = CAST(:PRMKEY AS VARCHAR(8))
       AND T.TIHATY = '002' AND COALESCE(T.TINPOI, 0) <> 0 AND COALESCE(T.TIYBAR, '') = ''
),
M AS (
    SELECT S.*, EARNED - USED AS NET,
           SUM(EARNED - USED) OVER (ORDER BY DDATE DESC, DTIME DESC, SRC, NUMB DESC, BUUT, POID
                                    ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS NEWER
      FROM S
     WHERE USED <> 0 OR EARNED <> 0
)
SELECT COALESCE((SELECT MIN(T.StoreName) FROM HO_STORE T WHERE T.STCMCD = M.CMCD AND T.STBUUT = M.BUUT),
                M.BUUT) AS CMNAME,
       M.DDATE AS SHDATE, M.DTIME AS SHTIME,
       COALESCE((SELECT MIN(A.ABNAME) FROM F0100 A WHERE A.ABCMCD = M.CMCD AND A.ABADNB = CAST(:PRMKEY AS VARCHAR(8))), '') AS CUNAME,
       M.USED AS SSAMT, M.EARNED AS SHJPOI,
       COALESCE((SELECT MIN(A.ABPJAN) FROM F0100 A WHERE A.ABCMCD = M.CMCD AND A.ABADNB = CAST(:PRMKEY AS VARCHAR(8))), 0)
         - M.NEWER + M.NET AS SHPJAN,
       M.BUUT AS SHBUUT, M.POID AS SHPOID, M.NUMB AS SHNUMB
  FROM M
 ORDER BY M.DDATE DESC, M.DTIME DESC, M.SRC, M.NUMB DESC, M.BUUT, M.POID;
