-- The day's sales of a terminal by first-level menu group and item, for the
-- product table of the closing sheets: each group's row (no item code, its
-- share of the day in per cent), the group's items after it, and last the
-- grand-total row "전체 합계". Prepayments, receivable pay-ins, prepayment
-- refunds and gift-certificate sales sell no products, and a line taken back
-- after the kitchen had it (SDOCFL 1) only told the kitchen: what was served
-- is counted. A_STDT and A_EDDT are accepted, not used: the table covers the
-- business date A_DATE.
WITH lines AS (
    SELECT d.SDITNB AS itnb, COALESCE(d.SDQTY, 0) AS qty, COALESCE(d.SDAMT, 0) AS amt,
           COALESCE(i.IMPGKI, '') AS gid,
           COALESCE(NULLIF(i.IMSNAM, ''), i.IMNAME, d.SDITNB) AS iname,
           COALESCE((SELECT MAX(g.GKNAME) FROM F0060 g
                     WHERE g.GKCMCD = i.IMCMCD AND g.GKBUUT = i.IMBUUT AND g.GKGKID = i.IMPGKI), '기타') AS gname
    FROM F4101 d
    JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
                AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
    LEFT JOIN F0200 i ON i.IMCMCD = d.SDCMCD AND i.IMBUUT = d.SDBUUT AND i.IMITNB = d.SDITNB
    WHERE d.SDCMCD = :A_CMCD AND d.SDBUUT = :A_BUUT AND d.SDPOID = :A_POID AND d.SDDATE = :A_DATE
      AND h.SHPNTY NOT IN ('002', '016', '017', '023') AND COALESCE(d.SDOCFL, 0) = 0
),
total AS (SELECT COALESCE(SUM(qty), 0) AS qty, COALESCE(SUM(amt), 0) AS slme FROM lines),
grp AS (SELECT gid, MAX(gname) AS gname, SUM(qty) AS qty, SUM(amt) AS slme FROM lines GROUP BY gid),
item AS (SELECT gid, itnb, MAX(iname) AS iname, SUM(qty) AS qty, SUM(amt) AS slme FROM lines GROUP BY gid, itnb)
SELECT itnb_snam, itnb, qty, slme, per_yul
FROM (SELECT 0 AS k0, g.gid AS k1, 0 AS k2, '' AS k3, g.gname AS itnb_snam, '' AS itnb, g.qty AS qty,
             g.slme AS slme, CASE WHEN t.slme = 0 THEN 0 ELSE ROUND(100.0 * g.slme / t.slme) END AS per_yul
      FROM grp g CROSS JOIN total t
      UNION ALL
      SELECT 0, i.gid, 1, i.itnb, i.iname, i.itnb, i.qty, i.slme, 0 FROM item i
      UNION ALL
      SELECT 1, '', 0, '', '전체 합계', '', t.qty, t.slme, 100 FROM total t) r
ORDER BY k0, k1, k2, k3;
