-- Quantities sold per item and month of a year (a_year, four digits).
-- Read from the kept item days: what each item sold on each date.
WITH lines AS (
    SELECT k.itnb AS itnb, k.sdate AS sdate, k.qty AS qty
    FROM V_ITEM_DAY k
    WHERE k.cmcd = :a_cmcd AND k.buut = :a_buut AND k.sdate BETWEEN CAST(:a_year AS VARCHAR(4)) || '0101' AND CAST(:a_year AS VARCHAR(4)) || '1231'
      AND (COALESCE(:a_poid, '') = '' OR k.poid = :a_poid)
      AND k.qlines > 0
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
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '01' THEN l.qty ELSE 0 END) AS day01,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '02' THEN l.qty ELSE 0 END) AS day02,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '03' THEN l.qty ELSE 0 END) AS day03,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '04' THEN l.qty ELSE 0 END) AS day04,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '05' THEN l.qty ELSE 0 END) AS day05,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '06' THEN l.qty ELSE 0 END) AS day06,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '07' THEN l.qty ELSE 0 END) AS day07,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '08' THEN l.qty ELSE 0 END) AS day08,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '09' THEN l.qty ELSE 0 END) AS day09,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '10' THEN l.qty ELSE 0 END) AS day10,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '11' THEN l.qty ELSE 0 END) AS day11,
             SUM(CASE WHEN SUBSTR(l.sdate, 5, 2) = '12' THEN l.qty ELSE 0 END) AS day12
      FROM lines l
      JOIN items it ON it.itnb = l.itnb
      WHERE (COALESCE(:a_gkid, '') = '' OR it.gkid = :a_gkid) AND (COALESCE(:a_mkid, '') = '' OR it.mkid = :a_mkid)
      AND (COALESCE(:a_itnb, '') = '' OR it.itnb = :a_itnb)
      AND (COALESCE(:a_st_han, '') = '' OR it.itnb_name >= :a_st_han)
      AND (COALESCE(:a_ed_han, '') IN ('', 'zzzzzzzzzz') OR it.itnb_name <= :a_ed_han)
      GROUP BY it.gkid, it.mkid, it.itnb) t
ORDER BY t.gkid, t.mkid, t.itnb;
