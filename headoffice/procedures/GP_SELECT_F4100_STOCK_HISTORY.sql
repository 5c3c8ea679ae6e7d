-- A member's receivable movements in the company between the days :STDT and
-- :EDDT ("yyyymmdd"), oldest first: sales put on account (payment rows
-- "009", RBAMT) and receivables paid in (rows "014", SSAMT), each with the
-- balance after it (SHMJAN). SHDATE reads "yyyymmdd", SHTIME "hh:nn".
-- :STORECODE is accepted: the balance is the company's.
WITH P AS (
    SELECT H.SHCMCD, H.SHBUUT, H.SHDATE, H.SHTIME, H.SHNUMB,
           COALESCE(H.SHMJAN, 0) AS SHMJAN,
           COALESCE((SELECT SUM(S.SSAMT) FROM F4102 S
                      WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
                        AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY = '009'), 0) AS BOOKED,
           COALESCE((SELECT SUM(S.SSAMT) FROM F4102 S
                      WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
                        AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY = '014'), 0) AS PAID
      FROM F4100 H
     WHERE H.SHCMCD = CAST(:COMPCODE AS VARCHAR(4)) AND H.SHADNB = CAST(:PRMKEY AS VARCHAR(8))
       AND COALESCE(CAST(:PRMKEY AS VARCHAR(8)), '') <> ''
       AND H.SHDATE BETWEEN CAST(:STDT AS VARCHAR(8)) AND CAST(:EDDT AS VARCHAR(8))
)
SELECT P.SHDATE,
       CASE WHEN LENGTH(COALESCE(P.SHTIME, '')) >= 4
            THEN SUBSTR(P.SHTIME, 1, 2) || ':' || SUBSTR(P.SHTIME, 3, 2) ELSE '' END AS SHTIME,
       COALESCE((SELECT MIN(T.StoreName) FROM HO_STORE T WHERE T.STCMCD = P.SHCMCD AND T.STBUUT = P.SHBUUT), P.SHBUUT) AS CMNAME,
       P.BOOKED AS RBAMT, P.PAID AS SSAMT, P.SHMJAN,
       CASE WHEN P.BOOKED <> 0 THEN '미수처리' ELSE '미수입금' END AS CMT
  FROM P
 WHERE P.BOOKED <> 0 OR P.PAID <> 0
 ORDER BY P.SHDATE, P.SHTIME, P.SHNUMB;
