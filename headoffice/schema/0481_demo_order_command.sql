-- The demo terminals' sub menu offers the order key (pickup and delivery
-- orders, the order book) in the place of the VAT exclusion.
UPDATE F0000 SET FBST09 = 713, FBSN09 = '주문'
WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID IN ('99', '11');
