-- A member's purchases in the company, newest first: one row per stored sale
-- of the member (:A_ADNB) with its time, store name, amount, payment kind
-- ("복합" for more than one kind; change rows do not count) and points
-- earned, and the sale's key (cmcd, buut, poid, shdate, numb) and receipt
-- barcode (shybar).
WITH K AS (
    SELECT H.*,
           (SELECT COUNT(DISTINCT S.SSKYTY) FROM F4102 S
             WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
               AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY <> '016') AS KINDS,
           (SELECT MIN(S.SSKYTY) FROM F4102 S
             WHERE S.SSCMCD = H.SHCMCD AND S.SSBUUT = H.SHBUUT AND S.SSPOID = H.SHPOID
               AND S.SSDATE = H.SHDATE AND S.SSNUMB = H.SHNUMB AND S.SSKYTY <> '016') AS KYTY
      FROM F4100 H
     WHERE H.SHCMCD = CAST(:A_CMCD AS VARCHAR(4)) AND H.SHADNB = CAST(:A_ADNB AS VARCHAR(8))
       AND COALESCE(CAST(:A_ADNB AS VARCHAR(8)), '') <> ''
)
SELECT SUBSTR(H.SHDATE, 1, 4) || '-' || SUBSTR(H.SHDATE, 5, 2) || '-' || SUBSTR(H.SHDATE, 7, 2)
       || CASE WHEN LENGTH(COALESCE(H.SHTIME, '')) >= 4
               THEN ' ' || SUBSTR(H.SHTIME, 1, 2) || ':' || SUBSTR(H.SHTIME, 3, 2) ELSE '' END AS sale_date,
       COALESCE((SELECT MIN(T.StoreName) FROM HO_STORE T WHERE T.STCMCD = H.SHCMCD AND T.STBUUT = H.SHBUUT), H.SHBUUT) AS buut_name,
       COALESCE(H.SHAMT, 0) AS tot_mechul,
       CASE WHEN H.KINDS = 0 THEN ''
            WHEN H.KINDS > 1 THEN '복합'
            WHEN H.KYTY = '001' THEN '현금'
            WHEN H.KYTY = '002' THEN '현금영수증'
            WHEN H.KYTY IN ('003', '019', '022') THEN '카드'
            WHEN H.KYTY = '005' THEN '포인트'
            WHEN H.KYTY IN ('006', '007', '010', '020') THEN '쿠폰'
            WHEN H.KYTY = '008' THEN '선입금'
            WHEN H.KYTY = '009' THEN '미수'
            ELSE '기타' END AS kyty_name,
       COALESCE(H.SHJPOI, 0) AS SHJPOI,
       H.SHCMCD AS cmcd, H.SHBUUT AS buut, H.SHPOID AS poid, H.SHDATE AS shdate, H.SHNUMB AS numb,
       COALESCE(H.SHYBAR, '') AS shybar
  FROM K H
 ORDER BY H.SHDATE DESC, H.SHTIME DESC, H.SHNUMB DESC;
