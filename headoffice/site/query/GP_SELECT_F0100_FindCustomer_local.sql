-- The local twin: finds the members of the local copy of a company by the
-- kind of search :OPTION: "0" a card number or card barcode, "1" a mobile or
-- telephone number or a part of it (dashes ignored), "2" a name or a part of
-- it, "3" a member number. An empty word finds nobody. STOREORD "0" marks a member of the asking store; those
-- come first. cdname is the name of the member's grade (common codes of group
-- '16'); ABBIDT and ABweDT are "yyyymmdd".
WITH W AS (
    SELECT COALESCE(CAST(:SEARCHWD AS VARCHAR(200)), '') AS WD,
           REPLACE(REPLACE(REPLACE(COALESCE(CAST(:SEARCHWD AS VARCHAR(200)), ''), '!', '!!'), '%', '!%'), '_', '!_') AS LK,
           REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(CAST(:SEARCHWD AS VARCHAR(200)), ''), '-', ''), '!', '!!'), '%', '!%'), '_', '!_') AS PH,
           COALESCE(CAST(:OPTION AS VARCHAR(1)), '') AS OPT,
           CAST(:COMPCODE AS VARCHAR(4)) AS CMCD,
           CAST(:STORECODE AS VARCHAR(4)) AS BUUT
)
SELECT M.ABADNB, M.ABNAME, M.ABCARD,
       CASE WHEN COALESCE(M.ABCARD, '') <> '' THEN M.ABCARD ELSE COALESCE(M.ABBAR, '') END AS CUSTCARD,
       M.ABBAR, M.ABGRAD, M.ABZIP, M.ABADDR, M.ABTEL1, M.ABMOBI, M.ABBIDT, M.ABWEDT AS ABweDT, M.ABSEX,
       M.ABYMGU1, M.ABYMGU2, M.ABMSGTYPE AS msgtype, M.ABNETID AS netid, COALESCE(M.ABPJAN, 0) AS ABPJAN,
       M.ABGADT, M.ABBUUT, M.ABJUJI, COALESCE(M.ABMJAN, 0) AS ABMJAN, COALESCE(M.ABSJAN, 0) AS ABSJAN,
       COALESCE(M.ABPSRT, 0) AS abpsrt, COALESCE(C.CDNAME, '') AS cdname,
       CASE WHEN M.ABBUUT = W.BUUT THEN '0' ELSE '1' END AS STOREORD
  FROM F0100 M
  JOIN W ON M.ABCMCD = W.CMCD
  LEFT JOIN F0011 C ON C.CDCMCD = M.ABCMCD AND C.CDGUCD = '16' AND C.CDSSCD = M.ABGRAD
 WHERE W.WD <> ''
   AND COALESCE(M.ABUSFL, 0) <> 1
   AND ((W.OPT = '0' AND (M.ABCARD = W.WD OR M.ABBAR = W.WD))
     OR (W.OPT = '1' AND (REPLACE(COALESCE(M.ABMOBI, ''), '-', '') LIKE '%' || W.PH || '%' ESCAPE '!'
                       OR REPLACE(COALESCE(M.ABTEL1, ''), '-', '') LIKE '%' || W.PH || '%' ESCAPE '!'))
     OR (W.OPT = '2' AND M.ABNAME LIKE '%' || W.LK || '%' ESCAPE '!')
     OR (W.OPT = '3' AND M.ABADNB = W.WD))
 ORDER BY STOREORD, M.ABNAME, M.ABADNB;
