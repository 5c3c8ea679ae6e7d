-- The settlement summary: one row per business date of the store (one
-- terminal, or all when a_poid is empty), from the day's settlement figures:
-- net sales (amt, VAT excluded) as the settlement and the overview give them,
-- gross sales with the coupons, and the coupons used as the settlement counts them.
SELECT v.cmcd, v.buut, MAX(b.StoreName) AS buut_name,
       SUBSTR(v.sdate, 1, 4) || '-' || SUBSTR(v.sdate, 5, 2) || '-' || SUBSTR(v.sdate, 7, 2) AS nalja,
       SUM(COALESCE(g.gamt, 0)) AS amt, SUM(v.sume + v.hjep + v.kser + v.hgin) AS tot_mechul,
       SUM(v.sume) - SUM(COALESCE(g.gamt, 0)) AS tax, SUM(v.hjep) AS damt, SUM(v.kser) AS samt,
       SUM(v.cash) AS cash, SUM(v.cays) AS cashbill, SUM(v.card) AS card, SUM(v.toib) AS tongjang,
       SUM(v.posa) AS point, SUM(v.hgin) AS coupon, SUM(v.ksan) AS sangpum, SUM(v.ksun) AS sunib,
       SUM(v.misucash + v.misucard + v.misutoib) AS misu, 0 AS jehyu, SUM(v.jskm) AS julsak,
       SUM(v.oksa) AS cashbackuse, SUM(v.preibcash + v.preibcard + v.preibtoib) AS sunib_save,
       SUM(v.misucash + v.misucard + v.misutoib) AS misu_save,
       SUM(v.bcah + v.bcad + v.bsan + v.bton + v.bsun + v.bpoi) AS banpum, 0 AS ta_banpum, 0 AS cashbacksave,
       SUM(v.ccus) AS cus_count,
       CASE WHEN SUM(v.ccus) = 0 THEN 0 ELSE SUM(v.sume) / SUM(v.ccus) END AS cus_uprc
FROM V_SETTLE_DAY v
LEFT JOIN (SELECT SHPOID, SHDATE, SUM(COALESCE(SHGAMT, 0)) AS gamt FROM F4100
           WHERE SHCMCD = :a_cmcd AND SHBUUT = :a_buut AND SHDATE BETWEEN :a_stdt AND :a_eddt
             AND SHPNTY NOT IN ('002', '016', '017', '023')
           GROUP BY SHPOID, SHDATE) g
    ON g.SHPOID = v.poid AND g.SHDATE = v.sdate
LEFT JOIN HO_STORE b ON b.STCMCD = v.cmcd AND b.STBUUT = v.buut
WHERE v.cmcd = :a_cmcd AND v.buut = :a_buut AND v.sdate BETWEEN :a_stdt AND :a_eddt
  AND (COALESCE(:a_poid, '') = '' OR v.poid = :a_poid)
GROUP BY v.cmcd, v.buut, v.sdate
ORDER BY v.sdate;
