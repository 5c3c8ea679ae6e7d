-- Quantities sold per item and day of the month over a date range: day01 to
-- day31 each sum their own day of every month in the range.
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
                                          AND m.MKMKID = t.mkid AND m.MKDJGU = '0') AS mkid_name
FROM (SELECT '' AS cmcd, CAST(:a_buut AS VARCHAR(4)) AS buut, '' AS buut_name, '' AS prky, '' AS paky,
             it.gkid, it.mkid, it.itnb, MAX(it.itnb_name) AS itnb_name, SUM(l.qty) AS tot,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '01' THEN l.qty ELSE 0 END) AS day01,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '02' THEN l.qty ELSE 0 END) AS day02,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '03' THEN l.qty ELSE 0 END) AS day03,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '04' THEN l.qty ELSE 0 END) AS day04,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '05' THEN l.qty ELSE 0 END) AS day05,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '06' THEN l.qty ELSE 0 END) AS day06,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '07' THEN l.qty ELSE 0 END) AS day07,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '08' THEN l.qty ELSE 0 END) AS day08,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '09' THEN l.qty ELSE 0 END) AS day09,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '10' THEN l.qty ELSE 0 END) AS day10,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '11' THEN l.qty ELSE 0 END) AS day11,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '12' THEN l.qty ELSE 0 END) AS day12,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '13' THEN l.qty ELSE 0 END) AS day13,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '14' THEN l.qty ELSE 0 END) AS day14,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '15' THEN l.qty ELSE 0 END) AS day15,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '16' THEN l.qty ELSE 0 END) AS day16,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '17' THEN l.qty ELSE 0 END) AS day17,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '18' THEN l.qty ELSE 0 END) AS day18,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '19' THEN l.qty ELSE 0 END) AS day19,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '20' THEN l.qty ELSE 0 END) AS day20,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '21' THEN l.qty ELSE 0 END) AS day21,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '22' THEN l.qty ELSE 0 END) AS day22,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '23' THEN l.qty ELSE 0 END) AS day23,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '24' THEN l.qty ELSE 0 END) AS day24,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '25' THEN l.qty ELSE 0 END) AS day25,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '26' THEN l.qty ELSE 0 END) AS day26,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '27' THEN l.qty ELSE 0 END) AS day27,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '28' THEN l.qty ELSE 0 END) AS day28,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '29' THEN l.qty ELSE 0 END) AS day29,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '30' THEN l.qty ELSE 0 END) AS day30,
             SUM(CASE WHEN SUBSTR(l.sdate, 7, 2) = '31' THEN l.qty ELSE 0 END) AS day31
      FROM lines l
      JOIN items it ON it.itnb = l.itnb
      WHERE l.sale = 1 AND (COALESCE(:a_gkid, '') = '' OR it.gkid = :a_gkid) AND (COALESCE(:a_mkid, '') = '' OR it.mkid = :a_mkid)
      AND (COALESCE(:a_itnb, '') = '' OR it.itnb = :a_itnb)
      AND (COALESCE(:a_st_han, '') = '' OR it.itnb_name >= :a_st_han)
      AND (COALESCE(:a_ed_han, '') IN ('', 'zzzzzzzzzz') OR it.itnb_name <= :a_ed_han)
      GROUP BY it.gkid, it.mkid, it.itnb) t
ORDER BY t.gkid, t.mkid, t.itnb;
