-- The POS report's middle classes of one large class, with the quantity sold.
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
SELECT it.gkid, it.mkid,
       COALESCE((SELECT MAX(m.MKNAME) FROM F0061 m WHERE m.MKCMCD = :a_cmcd AND m.MKBUUT = :a_buut
                                                   AND m.MKGKID = it.gkid AND m.MKMKID = it.mkid AND m.MKDJGU = '0'),
                '기타') AS mkid_name,
       SUM(l.sale * (l.amt + l.damt + l.samt + l.cuat)) AS chme, SUM(l.sale * l.amt) AS sime,
       SUM(l.sale * (l.amt - l.tax)) AS sume, SUM(l.sale * l.qty) AS qty
FROM lines l
JOIN items it ON it.itnb = l.itnb
WHERE it.gkid = :a_gkid
GROUP BY it.gkid, it.mkid
ORDER BY it.mkid;
