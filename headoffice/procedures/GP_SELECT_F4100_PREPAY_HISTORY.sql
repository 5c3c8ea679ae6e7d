-- A member's prepayment movements in the company between the days :a_STDT
-- and :a_EDDT ("yyyymmdd"), oldest first: deposits (sales of type "002",
-- INAMT), prepayment used in a sale (its payment rows "008", OUTAMT) and
-- refunds (type "017", OUTAMT), each with the balance after it (SHSJAN).
-- SHDATE reads "yyyymmdd", SHTIME "hh:nn". :a_buut is accepted: the
-- balance is the company's, so every store's movements count.
WITH P AS (
    SELECT H.SHCMCD, H.SHBUUT, H.SHDATE, H.SHTIME, H.SHNUMB, H.SHPNTY, COALESCE(H.SHAMT, 0) AS SHAMT,
           COALESCE(H.SHSJAN, 0) AS SHSJAN,
           COALESCE((SELECT SUM(S.SSAMT) FROM F4102 S
                      WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
                        AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY = '008'), 0) AS USED
      FROM F4100 H
     WHERE H.SHCMCD = CAST(:a_cmcd AS VARCHAR(4)) AND H.SHADNB = CAST(:a_adnb AS VARCHAR(8))
       AND COALESCE(CAST(:a_adnb AS VARCHAR(8)), '') <> ''
       AND H.SHDATE BETWEEN CAST(:a_STDT AS VARCHAR(8)) AND CAST(:a_EDDT AS VARCHAR(8))
)
SELECT P.SHDATE,
       CASE WHEN LENGTH(COALESCE(P.SHTIME, '')) >= 4
            THEN SUBSTR(P.SHTIME, 1, 2) || ':' || SUBSTR(P.SHTIME, 3, 2) ELSE '' END AS SHTIME,
       COALESCE((SELECT MIN(T.StoreName) FROM HO_STORE T WHERE T.STCMCD = P.SHCMCD AND T.STBUUT = P.SHBUUT), P.SHBUUT) AS CMNAME,
       CASE WHEN P.SHPNTY = '002' THEN P.SHAMT ELSE 0 END AS INAMT,
       CASE WHEN P.SHPNTY = '017' THEN ABS(P.SHAMT) ELSE P.USED END AS OUTAMT,
       P.SHSJAN,
       CASE WHEN P.SHPNTY = '002' THEN '입금' WHEN P.SHPNTY = '017' THEN '환불' ELSE '사용' END AS gubun
  FROM P
 WHERE P.SHPNTY IN ('002', '017') OR P.USED <> 0
 ORDER BY P.SHDATE, P.SHTIME, P.SHNUMB;
