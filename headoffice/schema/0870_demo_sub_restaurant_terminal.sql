-- A third demo terminal of the demo store, 12: the restaurant's order taker
-- beside its main terminal 11 (`scripts/run shop`). It has terminal 11's
-- settings but no kitchen printer of its own: its order rounds print on the
-- main terminal's kitchen printer through the terminal link.
CREATE TEMPORARY TABLE demo_sub_restaurant AS
SELECT * FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '11';
UPDATE demo_sub_restaurant SET SCPOID = '12', PRCookery = 0,
    PortCookery = '||||||||||||||||||||', BaudrateCookery = '||||||||||||||||||||';
INSERT INTO F0000 SELECT * FROM demo_sub_restaurant WHERE 1 = 1
ON CONFLICT (SCCMCD, SCBUUT, SCPOID) DO NOTHING;
DROP TABLE demo_sub_restaurant;
