-- The store's gift certificates issued (:a_date 1, by issue day) or received
-- (2, by receipt day) from :a_stdt to :a_eddt (yyyymmdd), all (:a_edfl 1),
-- open (2) or used (3), one barcode when :a_bar is not empty; with the
-- buying member's name (the sale that used one keeps no member here).
-- The purchase receipt is the selling sale's barcode (TIYBAR); a used
-- certificate keeps its use receipt in TIGiftBar.
SELECT g.TIBAR,
       SUBSTR(g.TICHDAY, 1, 4) || '-' || SUBSTR(g.TICHDAY, 5, 2) || '-' || SUBSTR(g.TICHDAY, 7, 2) AS TICHDATE,
       CASE WHEN g.TIIBDAY = '' THEN '' ELSE SUBSTR(g.TIIBDAY, 1, 4) || '-' || SUBSTR(g.TIIBDAY, 5, 2) || '-'
           || SUBSTR(g.TIIBDAY, 7, 2) END AS TIIBDATE,
       g.TIAMT,
       CASE WHEN g.TIEDFL = 1 THEN '완료' ELSE '진행중' END AS TIEDFL,
       g.TIGIFTBAR, COALESCE(b.ABNAME, '') AS ADNB_NAME_BUY, g.TIYBAR, '' AS ADNB_NAME
  FROM (SELECT TICMCD, TIBUUT, TIBAR, TIAMT, COALESCE(TIEDFL, 0) AS TIEDFL, TIADNB,
               COALESCE(TIYBAR, '') AS TIGIFTBAR,
               CASE WHEN COALESCE(TIEDFL, 0) = 1 THEN COALESCE(TIGiftBar, '') ELSE '' END AS TIYBAR,
               COALESCE(REPLACE(SUBSTR(CAST(TICHDATE AS VARCHAR(30)), 1, 10), '-', ''), TIDATE) AS TICHDAY,
               COALESCE(REPLACE(SUBSTR(CAST(TIIBDATE AS VARCHAR(30)), 1, 10), '-', ''), '') AS TIIBDAY,
               TIDATE, TISEQ
          FROM F4400
         WHERE TICMCD = CAST(:A_CMCD AS VARCHAR) AND TIBUUT = CAST(:A_buut AS VARCHAR) AND TIHATY = '004') g
  LEFT JOIN (SELECT ABCMCD, ABADNB, MAX(ABNAME) AS ABNAME FROM F0100 GROUP BY ABCMCD, ABADNB) b
         ON b.ABCMCD = g.TICMCD AND b.ABADNB = g.TIADNB
 WHERE (CAST(:a_date AS INTEGER) = 2 AND g.TIIBDAY BETWEEN CAST(:a_stdt AS VARCHAR) AND CAST(:a_eddt AS VARCHAR)
        OR CAST(:a_date AS INTEGER) <> 2 AND g.TICHDAY BETWEEN CAST(:a_stdt AS VARCHAR) AND CAST(:a_eddt AS VARCHAR))
   AND (CAST(:a_edfl AS INTEGER) = 1 OR CAST(:a_edfl AS INTEGER) = 2 AND g.TIEDFL <> 1
        OR CAST(:a_edfl AS INTEGER) = 3 AND g.TIEDFL = 1)
   AND (COALESCE(CAST(:a_bar AS VARCHAR), '') = '' OR g.TIBAR = CAST(:a_bar AS VARCHAR))
 ORDER BY g.TICHDAY, g.TIBAR, g.TIDATE, g.TISEQ;
