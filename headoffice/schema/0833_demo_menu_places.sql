-- The demo menu's button places: an item's IMSEQ is its place on its own
-- group's pages, so each group's items start on its first page (the demo
-- once numbered them across all groups, and most groups opened on an empty
-- page). The desserts page also sells a weighed item (granola by the
-- kilogram: the weight is asked) and the 10,000 won gift certificate.
CREATE TEMPORARY TABLE demo_item_places AS
SELECT a.IMITNB AS ITNB,
       (SELECT COUNT(*) FROM F0200 b
        WHERE b.IMCMCD = a.IMCMCD AND b.IMBUUT = a.IMBUUT AND b.IMPGKI = a.IMPGKI AND b.IMPMKI = a.IMPMKI
          AND (b.IMSEQ < a.IMSEQ OR (b.IMSEQ = a.IMSEQ AND b.IMITNB <= a.IMITNB))) AS PLACE
FROM F0200 a
WHERE a.IMCMCD = '9999' AND a.IMBUUT = '9999';

UPDATE F0200 SET IMSEQ = (SELECT p.PLACE FROM demo_item_places p WHERE p.ITNB = F0200.IMITNB)
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB IN (SELECT ITNB FROM demo_item_places);

DROP TABLE demo_item_places;

INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMSNAM, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3,
                   IMCOLOR, IMKSGU, IMIDGU, IMTXGU, IMSTGU, IMPSFL, IMJUFL, IMPOFL, IMHJFL, IMUSFL, IMSEQ,
                   IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJUPR, IMPRCH, imtprc, imyprc1, IMCOUNTFL, IMLDAN, IMLADT) VALUES
    ('9999', '9999', '3021', '1', '8800000003021', '수제 그래놀라 (kg)', '그래놀라', '003', '006', 30000, 30000, 30000,
     '003', '001', '0', '1', '', 1, 0, 1, 1, 0, 4, 0, 0, 0, 0, 0, 0, 30000, 30000, 0, 'KG', '2026-01-05 09:00:00')
ON CONFLICT (IMCMCD, IMBUUT, IMITNB) DO NOTHING;

UPDATE F0200 SET IMPGKI = '003', IMPMKI = '006', IMSEQ = 5
WHERE IMCMCD = '9999' AND IMBUUT = '9999' AND IMITNB = '700001' AND IMPGKI = '099';
