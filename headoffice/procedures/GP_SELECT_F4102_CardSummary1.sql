-- The card-sales report's sums: the terminal's non-cash payment rows of a
-- period (dates :A_STDT..:A_EDDT, sale times :A_STTIME..:A_EDTIME), summed per
-- issuer (:A_GUBUN2 1), acquirer (2), or kind (3 cash receipts, 4 KTF
-- membership, 5 OK Cashbag, 6 point card, 7 gifticon; 8, 9 none). :A_GUBUN1
-- keeps all (1), approvals (2), cancels (3) or refusals (4; none are
-- stored); :A_GUBUN3 all (1), online (2) or forced records (3). sortkey is
-- the store, the grouping and the name; settle_cnt counts the payments,
-- cancel_cnt the cancellations among them, ssamt sums the won. :A_NAME is
-- not used here.
SELECT G.SSBUUT AS ssbuut, G.SSBUUT || '-' || CAST(:A_GUBUN2 AS VARCHAR) || '-' || G.GRPNAME AS sortkey,
       G.GRPNAME AS ssbanm, G.SSBUUT AS buut_name,
       SUM(CASE WHEN G.SSAMT >= 0 THEN 1 ELSE 0 END) AS settle_cnt,
       SUM(CASE WHEN G.SSAMT < 0 THEN 1 ELSE 0 END) AS cancel_cnt,
       SUM(G.SSAMT) AS ssamt
  FROM (SELECT S.SSBUUT, S.SSAMT,
               CASE CAST(:A_GUBUN2 AS VARCHAR)
                WHEN '1' THEN COALESCE(S.SSMENM, '') WHEN '2' THEN COALESCE(S.SSBANM, '')
                WHEN '3' THEN '현금영수증' WHEN '4' THEN 'KTF' WHEN '5' THEN 'OK 캐시백'
                WHEN '6' THEN '포인트카드' ELSE '기프티콘' END AS GRPNAME
  FROM F4102 S
  LEFT JOIN F4100 H
    ON H.SHCMCD = S.SSCMCD AND H.SHBUUT = S.SSBUUT AND H.SHPOID = S.SSPOID AND H.SHDATE = S.SSDATE
   AND H.SHNUMB = S.SSNUMB
 WHERE S.SSCMCD = CAST(:A_CMCD AS VARCHAR) AND S.SSBUUT = CAST(:A_BUUT AS VARCHAR)
   AND S.SSPOID = CAST(:A_POID AS VARCHAR)
   AND S.SSDATE BETWEEN CAST(:A_STDT AS VARCHAR) AND CAST(:A_EDDT AS VARCHAR)
   AND COALESCE(H.SHTIME, '000000') BETWEEN CAST(:A_STTIME AS VARCHAR) AND CAST(:A_EDTIME AS VARCHAR)
   AND ((CAST(:A_GUBUN2 AS VARCHAR) IN ('1', '2') AND S.SSKYTY = '003')
        OR (CAST(:A_GUBUN2 AS VARCHAR) = '3' AND S.SSKYTY IN ('002', '004'))
        OR (CAST(:A_GUBUN2 AS VARCHAR) = '4' AND S.SSKYTY IN ('019', '022'))
        OR (CAST(:A_GUBUN2 AS VARCHAR) = '5' AND S.SSKYTY IN ('012', '013'))
        OR (CAST(:A_GUBUN2 AS VARCHAR) = '6' AND S.SSKYTY = '014')
        OR (CAST(:A_GUBUN2 AS VARCHAR) = '7' AND S.SSKYTY = '020'))
   AND (CAST(:A_GUBUN1 AS VARCHAR) = '1'
        OR (CAST(:A_GUBUN1 AS VARCHAR) = '2' AND S.SSAMT >= 0)
        OR (CAST(:A_GUBUN1 AS VARCHAR) = '3' AND S.SSAMT < 0))
   AND (CAST(:A_GUBUN3 AS VARCHAR) = '1'
        OR (CAST(:A_GUBUN3 AS VARCHAR) = '2' AND COALESCE(S.SSSYTY, '1') = '1')
        OR (CAST(:A_GUBUN3 AS VARCHAR) = '3' AND COALESCE(S.SSSYTY, '1') <> '1'))) G
 GROUP BY G.SSBUUT, G.GRPNAME
 ORDER BY G.GRPNAME;
