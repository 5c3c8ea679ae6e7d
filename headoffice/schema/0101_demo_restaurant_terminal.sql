-- A second demo terminal of the demo store, 11: the restaurant's till. It has
-- the counter terminal's settings but works the table map of the store's
-- floor (restaurant mode, the guests asked for a new table only).
CREATE TEMPORARY TABLE demo_restaurant AS
SELECT * FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99';
UPDATE demo_restaurant SET SCPOID = '11', POSMode = '4', UseCustSection = 0, AlwaysCustCount = 0,
    LayerCounter = 1, TableCount = '12|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0',
    PackCount = '0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0', LayerTitle = '1층|||||||||||||||||||';
INSERT INTO F0000 SELECT * FROM demo_restaurant WHERE 1 = 1
ON CONFLICT (SCCMCD, SCBUUT, SCPOID) DO NOTHING;
DROP TABLE demo_restaurant;
