-- The item sales of each terminal, business date and item, kept as rows so
-- that the weekday table and the item sums per day, weekday and month read a
-- few rows a day instead of every sale line with its header. Rows are kept
-- as the settlement days are: a written sale, line or payment marks its date
-- in HO_SETTLE_DIRTY, a marked date is summed from its lines whenever it is
-- read, and folding moves it into HO_ITEM_DAY.
--
-- Only sales count (not prepayments, receivables paid in, certificates sold,
-- staff meals, waste, tastings or self-use). qty is what was sold: lines
-- taken back after the kitchen ticket went out sell nothing and are counted
-- in qlines only when they sold (qlines tells an item that sold from one
-- that was only taken back); chme, the sales amount, takes every line.
CREATE TABLE HO_ITEM_DAY (
    cmcd VARCHAR(4) NOT NULL,
    buut VARCHAR(4) NOT NULL,
    poid VARCHAR(2) NOT NULL,
    sdate VARCHAR(8) NOT NULL,
    itnb VARCHAR(6) NOT NULL,
    qty DOUBLE PRECISION,
    qlines INTEGER,
    chme DOUBLE PRECISION,
    PRIMARY KEY (cmcd, buut, sdate, poid, itnb)
);

-- CROSS JOIN: SQLite walks the few marks first, then the lines of each.
CREATE VIEW V_ITEM_DAY_MARKED AS
SELECT d.SDCMCD AS cmcd, d.SDBUUT AS buut, d.SDPOID AS poid, d.SDDATE AS sdate, COALESCE(d.SDITNB, '') AS itnb,
       SUM(CASE WHEN COALESCE(d.SDOCFL, 0) = 0 THEN COALESCE(d.SDQTY, 0) ELSE 0 END) AS qty,
       SUM(CASE WHEN COALESCE(d.SDOCFL, 0) = 0 THEN 1 ELSE 0 END) AS qlines,
       SUM(COALESCE(d.SDAMT, 0) + COALESCE(d.SDDAMT, 0) + COALESCE(d.SDSAMT, 0) + COALESCE(d.SDCUAT, 0)) AS chme
FROM HO_SETTLE_DIRTY m
CROSS JOIN F4101 d
JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID
            AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB
WHERE d.SDCMCD = m.cmcd AND d.SDBUUT = m.buut AND d.SDPOID = m.poid AND d.SDDATE = m.sdate
  AND h.SHPNTY NOT IN ('002', '003', '004', '005', '016', '017', '018', '023')
GROUP BY d.SDCMCD, d.SDBUUT, d.SDPOID, d.SDDATE, COALESCE(d.SDITNB, '');

CREATE VIEW V_ITEM_DAY AS
SELECT cmcd, buut, poid, sdate, itnb, qty, qlines, chme
FROM HO_ITEM_DAY k
WHERE NOT EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY d
                  WHERE d.cmcd = k.cmcd AND d.buut = k.buut AND d.sdate = k.sdate AND d.poid = k.poid)
UNION ALL
SELECT cmcd, buut, poid, sdate, itnb, qty, qlines, chme
FROM V_ITEM_DAY_MARKED;

-- Every date with lines is summed from them until the next fold (at the
-- stand-in's start, right after the schema); marks already there stay.
INSERT INTO HO_SETTLE_DIRTY (cmcd, buut, poid, sdate)
SELECT DISTINCT d.SDCMCD, d.SDBUUT, d.SDPOID, d.SDDATE FROM F4101 d
WHERE NOT EXISTS (SELECT 1 FROM HO_SETTLE_DIRTY m WHERE m.cmcd = d.SDCMCD AND m.buut = d.SDBUUT
                  AND m.sdate = d.SDDATE AND m.poid = d.SDPOID);
