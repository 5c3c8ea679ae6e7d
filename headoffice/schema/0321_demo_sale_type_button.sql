-- The demo counter terminal offers the sale-type panel (tasting, gift,
-- waste, hospitality, return) on its second function button; table orders
-- keep their own fixed button.
UPDATE F0000 SET FBMT02 = 711, FBMN02 = '시식증정/폐기'
WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99';
