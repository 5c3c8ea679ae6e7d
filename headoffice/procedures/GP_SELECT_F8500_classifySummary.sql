-- Item sales by class over a date range: net quantities and amounts, the
-- discounted, service and coupon shares, and the free-of-charge kinds (gift
-- 003, waste 004, tasting 005, hospitality 018) as quantities. Class kind
-- a_djgu "2" takes an item's search class where it has one.
-- The name range a_st_han to a_ed_han is open at an empty end; "zzzzzzzzzz" stands for no upper end
-- (Hangul names sort after it).
WITH lines AS (
    SELECT d.SDITNB AS itnb, d.SDDATE AS sdate, h.SHPNTY AS pnty, COALESCE(d.SDQTY, 0) AS qty,
           COALESCE(d.SDAMT, 0) AS amt, COALESCE(d.SDDAMT, 0) AS damt, COALESCE(d.SDSAMT, 0) AS samt,
           COALESCE(d.SDCUQY, 0) AS cuqy, COALESCE(d.SDCUAT, 0) AS cuat, COALESCE(d.SDGAMT, 0) AS gamt,
           COALESCE(d.SDTAX, 0) AS tax, COALESCE(d.SDPRC1, 0) AS uprc,
           CASE WHEN h.SHPNTY IN ('003', '004', '005', '018') THEN 0 ELSE 1 END AS sale
    FROM F4101 d
    JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
                AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
    WHERE d.SDCMCD = :a_cmcd AND d.SDBUUT = :a_buut AND d.SDDATE BETWEEN :a_stdt AND :a_eddt
      AND (COALESCE(:a_poid, '') = '' OR d.SDPOID = :a_poid)
      AND h.SHPNTY NOT IN ('002', '016', '017', '023')
      AND COALESCE(d.SDOCFL, 0) = 0   -- a line taken back after the kitchen sold nothing
),
items AS (
    SELECT i.IMITNB AS itnb, i.IMNAME AS itnb_name, i.IMITTY AS itty,
           CASE WHEN :a_djgu = '2' AND COALESCE(i.IMIGRA, '') <> '' THEN i.IMIGRA ELSE i.IMPGKI END AS gkid,
           CASE WHEN :a_djgu = '2' AND COALESCE(i.IMIGRA, '') <> '' THEN i.IMIMID ELSE i.IMPMKI END AS mkid
    FROM F0200 i
    WHERE i.IMCMCD = :a_cmcd AND i.IMBUUT = :a_buut
)
SELECT t.*, (SELECT MAX(g.GKNAME) FROM F0060 g WHERE g.GKCMCD = :a_cmcd AND g.GKBUUT = :a_buut AND g.GKGKID = t.gkid AND g.GKDJGU = '0') AS gkid_name,
       (SELECT MAX(m.MKNAME) FROM F0061 m WHERE m.MKCMCD = :a_cmcd AND m.MKBUUT = :a_buut AND m.MKGKID = t.gkid
                                          AND m.MKMKID = t.mkid AND m.MKDJGU = '0') AS mkid_name,
       COALESCE((SELECT c.CDNAME FROM F0011 c WHERE c.CDCMCD = :a_cmcd AND c.CDGUCD = '02' AND c.CDSSCD = t.itty), '')
           AS itty_name,
       CASE WHEN t.qty = 0 THEN 0 ELSE ROUND(CAST(100 * t.dqty / t.qty AS NUMERIC), 1) END AS per,
       CASE WHEN t.qty = 0 THEN 0 ELSE ROUND(CAST(100 * t.sqty / t.qty AS NUMERIC), 1) END AS sper,
       CASE WHEN t.qty = 0 THEN 0 ELSE ROUND(CAST(100 * t.cuqy / t.qty AS NUMERIC), 1) END AS cper
FROM (SELECT CAST(:a_buut AS VARCHAR(4)) AS buut, it.gkid, it.mkid, it.itnb, MAX(it.itnb_name) AS itnb_name, MAX(it.itty) AS itty,
             '' AS prky, '' AS paky, MAX(l.uprc) AS uprc,
             SUM(l.sale * l.qty) AS qty,
             SUM(CASE WHEN l.sale = 1 AND l.damt <> 0 THEN l.qty ELSE 0 END) AS dqty,
             SUM(CASE WHEN l.sale = 1 AND l.samt <> 0 THEN l.qty ELSE 0 END) AS sqty,
             SUM(l.sale * l.cuqy) AS cuqy,
             SUM(l.sale * l.amt) AS amt, SUM(l.sale * l.damt) AS damt, SUM(l.sale * l.samt) AS samt,
             SUM(l.sale * l.cuat) AS cuat,
             SUM(CASE WHEN l.pnty = '003' THEN ABS(l.qty) ELSE 0 END) AS jung,
             SUM(CASE WHEN l.pnty = '004' THEN ABS(l.qty) ELSE 0 END) AS pegi,
             SUM(CASE WHEN l.pnty = '005' THEN ABS(l.qty) ELSE 0 END) AS sisik,
             SUM(CASE WHEN l.pnty = '018' THEN ABS(l.qty) ELSE 0 END) AS jubde,
             SUM(l.sale * (l.amt + l.damt + l.samt + l.cuat)) AS tot_mechul,
             SUM(l.sale * l.tax) AS tax
      FROM lines l
      JOIN items it ON it.itnb = l.itnb
      WHERE (COALESCE(:a_gkid, '') = '' OR it.gkid = :a_gkid) AND (COALESCE(:a_mkid, '') = '' OR it.mkid = :a_mkid)
      AND (COALESCE(:a_itnb, '') = '' OR it.itnb = :a_itnb)
      AND (COALESCE(:a_st_han, '') = '' OR it.itnb_name >= :a_st_han)
      AND (COALESCE(:a_ed_han, '') IN ('', 'zzzzzzzzzz') OR it.itnb_name <= :a_ed_han)
        AND (COALESCE(:a_itty, '') = '' OR it.itty = :a_itty)
      GROUP BY it.gkid, it.mkid, it.itnb) t
ORDER BY t.gkid, t.mkid, t.itnb;
